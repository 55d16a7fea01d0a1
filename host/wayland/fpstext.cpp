/*
 * Paints two short lines of text into a frame's pixels from a bitmap font held in a table. The box
 * is worked out from the frame's size alone, so a caller can ask for the same rectangle that the
 * drawing covers. Each drawing first blackens the whole box, which wipes the text before it, and
 * then sets the lit pixels of each glyph, clipped to the box.
 */
#include "fpstext.h"

#include <algorithm>

namespace {

// Glyphs of 5 x 7 pixels, a row a byte, the leftmost pixel the highest of
// five bits, drawn at twice their size.
struct GLYPH {
    char CHARACTER;
    uint8_t ROWS[7];
};

constexpr GLYPH FONT[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}}, {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
};

constexpr int32_t SCALE = 2;
// In pixels of the frame: 12 across for each character and, below, 18 down for each line.
constexpr int32_t ADVANCE = 6 * SCALE;     // a glyph and a column of space
constexpr int32_t LINEHEIGHT = 9 * SCALE;  // a glyph and two rows of space
constexpr int32_t PADDING = 4;
// "Steps/s: " and the steps of a second flat out, with room to spare.
constexpr int32_t LONGESTLINE = 20;
constexpr uint32_t BOXCOLOUR = 0xFF000000u;
constexpr uint32_t TEXTCOLOUR = 0xFFFFFFFFu;

// Gives nullptr for a character without a glyph, a space among them; the caller must test for it.
const GLYPH* FINDGLYPH(char CHARACTER) {
    for (const GLYPH& G : FONT) {
        if (G.CHARACTER == CHARACTER) return &G;
    }
    return nullptr;
}

}  // namespace

DIRTYRECT FPSTEXTBOX(int32_t WIDTH, int32_t HEIGHT) {
    // Uncut, the box is 2 * 4 + 20 * 12 = 248 wide and 2 * 4 + 2 * 18 = 44 high, so in a frame of
    // 1920 x 1080 it starts at row 1036.
    const int32_t W = std::min(WIDTH, 2 * PADDING + LONGESTLINE * ADVANCE);
    const int32_t H = std::min(HEIGHT, 2 * PADDING + 2 * LINEHEIGHT);
    return DIRTYRECT{0, HEIGHT - H, W, H};
}

void DRAWFPSTEXT(uint32_t* PIXELS, int32_t WIDTH, int32_t HEIGHT, int32_t STRIDE, const char* const LINES[2]) {
    const DIRTYRECT BOX = FPSTEXTBOX(WIDTH, HEIGHT);
    for (int32_t Y = BOX.Y; Y < BOX.Y + BOX.HEIGHT; ++Y) {
        // Widened to 64 bits before the multiplication, so that the offset cannot overflow an
        // int32_t in a large frame.
        std::fill_n(PIXELS + static_cast<int64_t>(Y) * STRIDE + BOX.X, BOX.WIDTH, BOXCOLOUR);
    }
    for (int32_t LINE = 0; LINE < 2; ++LINE) {
        const int32_t TOP = BOX.Y + PADDING + LINE * LINEHEIGHT;
        // Stops at the terminating zero or after LONGESTLINE characters, whichever comes first;
        // the rest of a longer line is not drawn.
        for (int32_t K = 0; K < LONGESTLINE && LINES[LINE][K] != '\0'; ++K) {
            const GLYPH* G = FINDGLYPH(LINES[LINE][K]);
            if (G == nullptr) continue;
            // The place comes from K, so a skipped character still leaves its gap.
            const int32_t LEFT = BOX.X + PADDING + K * ADVANCE;
            for (int32_t ROW = 0; ROW < 7 * SCALE; ++ROW) {
                for (int32_t COLUMN = 0; COLUMN < 5 * SCALE; ++COLUMN) {
                    // Dividing by SCALE makes each font pixel a 2 x 2 block. The top row of '1' is
                    // 0x04, binary 00100, so only font column 2 is lit: COLUMN 4 and 5.
                    if ((G->ROWS[ROW / SCALE] >> (4 - COLUMN / SCALE) & 1) == 0) continue;
                    const int32_t X = LEFT + COLUMN, Y = TOP + ROW;
                    // Only the right and bottom edges need a test, as LEFT and TOP start inside
                    // the box's other two; a frame smaller than the full box cuts the glyphs here.
                    if (X < BOX.X + BOX.WIDTH && Y < BOX.Y + BOX.HEIGHT) {
                        PIXELS[static_cast<int64_t>(Y) * STRIDE + X] = TEXTCOLOUR;
                    }
                }
            }
        }
    }
}
