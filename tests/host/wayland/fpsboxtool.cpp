// Reads the -fps box of a picture back: standard input holds a frame's
// pixels as raw RGB rows, WIDTH x HEIGHT (the arguments); the tool finds,
// character by character, the two lines whose drawing by DRAWFPSTEXT gives
// that box, prints them, and exits 0 only when the box is, pixel for pixel,
// the drawing of those lines. Any other box (a torn text, one drawn with
// another stride, ribbons over it) exits 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fpstext.h"

namespace {

constexpr char CHARACTERS[] = " 0123456789FPSepst:./";
constexpr int32_t LONGESTLINE = 20;

// The box's pixels as 0xRRGGBB words.
std::vector<uint32_t> BOXOF(const std::vector<uint32_t>& PIXELS, int32_t WIDTH, const DIRTYRECT& BOX) {
    std::vector<uint32_t> OUT;
    for (int32_t Y = BOX.Y; Y < BOX.Y + BOX.HEIGHT; ++Y) {
        for (int32_t X = BOX.X; X < BOX.X + BOX.WIDTH; ++X) OUT.push_back(PIXELS[Y * WIDTH + X] & 0xFFFFFFu);
    }
    return OUT;
}

std::vector<uint32_t> DRAWN(int32_t WIDTH, int32_t HEIGHT, const std::string (&LINES)[2]) {
    std::vector<uint32_t> PIXELS(static_cast<size_t>(WIDTH) * HEIGHT, 0);
    const char* const TEXT[2] = {LINES[0].c_str(), LINES[1].c_str()};
    DRAWFPSTEXT(PIXELS.data(), WIDTH, HEIGHT, WIDTH, TEXT);
    return BOXOF(PIXELS, WIDTH, FPSTEXTBOX(WIDTH, HEIGHT));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fpsboxtool WIDTH HEIGHT <rgb\n");
        return 2;
    }
    const int32_t WIDTH = std::atoi(argv[1]), HEIGHT = std::atoi(argv[2]);
    std::vector<uint32_t> PIXELS(static_cast<size_t>(WIDTH) * HEIGHT);
    for (uint32_t& PIXEL : PIXELS) {
        unsigned char RGB[3];
        if (std::fread(RGB, 1, 3, stdin) != 3) return 2;
        PIXEL = static_cast<uint32_t>(RGB[0]) << 16 | static_cast<uint32_t>(RGB[1]) << 8 | RGB[2];
    }
    const DIRTYRECT BOX = FPSTEXTBOX(WIDTH, HEIGHT);
    const std::vector<uint32_t> SHOWN = BOXOF(PIXELS, WIDTH, BOX);
    // The drawing within the box depends on the box alone: tried on a
    // frame of the box's size.
    const int32_t W = BOX.WIDTH, H = BOX.HEIGHT;
    // Each character is the one whose drawing, after those found before it,
    // matches the box best; the lines drawn at the end must match it all.
    std::string LINES[2];
    for (int32_t LINE = 0; LINE < 2; ++LINE) {
        for (int32_t K = 0; K < LONGESTLINE; ++K) {
            char BEST = ' ';
            size_t BESTDIFFERENT = SIZE_MAX;
            for (const char* C = CHARACTERS; *C != '\0'; ++C) {
                std::string TRY[2] = {LINES[0], LINES[1]};
                TRY[LINE] += *C;
                const std::vector<uint32_t> TRIED = DRAWN(W, H, TRY);
                size_t DIFFERENT = 0;
                for (size_t P = 0; P < TRIED.size(); ++P) DIFFERENT += TRIED[P] != SHOWN[P];
                if (DIFFERENT < BESTDIFFERENT) {
                    BEST = *C;
                    BESTDIFFERENT = DIFFERENT;
                }
            }
            LINES[LINE] += BEST;
        }
        LINES[LINE].erase(LINES[LINE].find_last_not_of(' ') + 1);
    }
    std::printf("%s|%s\n", LINES[0].c_str(), LINES[1].c_str());
    return DRAWN(W, H, LINES) == SHOWN ? 0 : 1;
}
