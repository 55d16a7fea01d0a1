// The entry of velmora.html: what the page's script calls in the module.
// Each picture is a fresh instance of the module, so the one canvas of the
// process is made once per picture, as in the other programs.
//
// The script reads the address's parameters into the module with
// VELMORAOPTION, names and values as bytes with their lengths (written into
// the buffer that VELMORAINPUT gives), so that a NUL in them is seen, not
// taken for the end; it opens the picture with VELMORASTART, and then draws with
// VELMORAFRAME (paced, from its animation frames) or VELMORACHUNK (flat
// out, from timers), putting the rectangles that VELMORASHOW lists, and
// copies as red, green, blue and alpha bytes into the block VELMORARGBA
// (which the script's ImageData views), onto the screen.
// Texts come back as NUL-terminated UTF-8 that stays valid until the next
// call that returns one.
#include <emscripten/emscripten.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bmpheader.h"
#include "canvas.h"
#include "errornumbers.h"
#include "pageoptions.h"
#include "pagerun.h"
#include "random.h"
#include "rgbacopy.h"
#include "runcycle.h"
#include "sha256.h"

namespace {

// The settings for the next picture (the address), and those of the picture
// on the screen, with the seed it was given.
PAGEOPTIONS OPTIONS = DEFAULTPAGEOPTIONS();
PAGEOPTIONS PICTURE = DEFAULTPAGEOPTIONS();
std::vector<char> INPUT;
RUNSTATE STATE{};
PAGERUN RUN{};
double SEED = 0.0;
unsigned char HEADER[BMPHEADERBYTES];
std::string TEXT;
uint32_t* RGBA = nullptr;  // the canvas as image data, WIDTH x HEIGHT words

const char* GIVE(const std::string& VALUE) {
    TEXT = VALUE;
    return TEXT.c_str();
}

// The seed as it counts: its whole part, exact.
std::string SEEDTEXT() { return PAGESEEDTEXT(SEED); }

}  // namespace

extern "C" {

// Room for BYTES bytes of the script's texts, valid until the next call.
EMSCRIPTEN_KEEPALIVE char* VELMORAINPUT(int32_t BYTES) {
    INPUT.resize(static_cast<size_t>(BYTES > 0 ? BYTES : 1));
    return INPUT.data();
}

// One parameter of the address: 0, or -1 with a message.
EMSCRIPTEN_KEEPALIVE int32_t VELMORAOPTION(const char* NAME, int32_t NAMEBYTES, const char* VALUE,
                                           int32_t VALUEBYTES) {
    return SETPAGEOPTION(OPTIONS, std::string_view(NAME, static_cast<size_t>(NAMEBYTES)),
                         std::string_view(VALUE, static_cast<size_t>(VALUEBYTES)), TEXT);
}

// A setting of the bar for the next picture: 0, or -1 with a message.
EMSCRIPTEN_KEEPALIVE int32_t VELMORACHANGE(const char* NAME, int32_t NAMEBYTES, const char* VALUE,
                                           int32_t VALUEBYTES) {
    return CHANGEPAGEOPTION(OPTIONS, std::string_view(NAME, static_cast<size_t>(NAMEBYTES)),
                            std::string_view(VALUE, static_cast<size_t>(VALUEBYTES)), TEXT);
}

// The speed of the settings, taken by the picture on the screen at NOW.
EMSCRIPTEN_KEEPALIVE void VELMORASETSPEED(double NOW) {
    PICTURE.SPEED = OPTIONS.SPEED;
    SETPAGESPEED(RUN, static_cast<int32_t>(OPTIONS.SPEED), NOW);
}

// The address of the settings ("seed=5&speed=0", "" for the defaults), and
// that of the picture on the screen, its seed always given.
EMSCRIPTEN_KEEPALIVE const char* VELMORAQUERY() { return GIVE(PAGEQUERY(OPTIONS)); }
EMSCRIPTEN_KEEPALIVE const char* VELMORAPICTUREQUERY() { return GIVE(PAGEQUERY(PICTURE)); }

// The names of the address that the page ignores, ", " between them.
EMSCRIPTEN_KEEPALIVE const char* VELMORAIGNORED() { return GIVE(OPTIONS.IGNORED); }

// The settings, for the bar: the seed ("" for one a picture), speed, linger.
EMSCRIPTEN_KEEPALIVE const char* VELMORASEEDSETTING() {
    return GIVE(OPTIONS.HASSEED != 0 ? PAGESEEDTEXT(OPTIONS.SEED) : "");
}
EMSCRIPTEN_KEEPALIVE double VELMORASPEED() { return static_cast<double>(OPTIONS.SPEED); }
EMSCRIPTEN_KEEPALIVE double VELMORALINGER() { return static_cast<double>(OPTIONS.LINGER); }

// The message of the last call that failed.
EMSCRIPTEN_KEEPALIVE const char* VELMORAMESSAGE() { return TEXT.c_str(); }

EMSCRIPTEN_KEEPALIVE int32_t VELMORAHASSEED() { return OPTIONS.HASSEED; }
// The size that the address fixes, or 0 for the window's size.
EMSCRIPTEN_KEEPALIVE int32_t VELMORAFIXEDWIDTH() { return OPTIONS.HASSIZE != 0 ? OPTIONS.WIDTH : 0; }
EMSCRIPTEN_KEEPALIVE int32_t VELMORAFIXEDHEIGHT() { return OPTIONS.HASSIZE != 0 ? OPTIONS.HEIGHT : 0; }
// -1 when the picture on the screen draws flat out (speed 0).
EMSCRIPTEN_KEEPALIVE int32_t VELMORAFLATOUT() { return PICTURE.SPEED == 0 ? -1 : 0; }

// Opens a WIDTH x HEIGHT canvas, seeded with the address's seed or else with
// PAGESEED, and draws the first frame at NOW. 0, or -1 with a message.
EMSCRIPTEN_KEEPALIVE int32_t VELMORASTART(int32_t WIDTH, int32_t HEIGHT, double PAGESEED, double NOW) {
    if (MAKEBMPHEADER(WIDTH, HEIGHT, HEADER) != 0) {
        GIVE("a " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
             " picture is too large for a BMP file, which holds at most 4294967295 bytes");
        return -1;
    }
    const int32_t CODE = OPENCANVAS(WIDTH, HEIGHT);
    if (CODE != 0) {
        GIVE(CODE == ERROROUTOFMEMORY ? "no memory in this browser for a " + std::to_string(WIDTH) + "x" +
                                            std::to_string(HEIGHT) + " canvas"
                                      : "cannot make a " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
                                            " canvas");
        return -1;
    }
    SEED = OPTIONS.HASSEED != 0 ? OPTIONS.SEED : PAGESEED;
    SEEDRANDOM(SEED);
    PICTURE = OPTIONS;
    PICTURE.HASSEED = -1;
    PICTURE.SEED = SEED;
    if (STARTPAGERUN(RUN, STATE, static_cast<int32_t>(OPTIONS.SPEED), static_cast<double>(OPTIONS.LINGER),
                     OPTIONS.STEPS, NOW) != 0) {
        GIVE("no memory in this browser for the tiles of a " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
             " canvas");
        return -1;
    }
    RGBA = new (std::nothrow) uint32_t[static_cast<size_t>(WIDTH) * static_cast<size_t>(HEIGHT)];
    if (RGBA == nullptr) {
        GIVE("no memory in this browser for the image of a " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
             " canvas");
        return -1;
    }
    return 0;
}

// The paced page at time NOW (ms): the frames due by then. Returns the phase.
EMSCRIPTEN_KEEPALIVE int32_t VELMORAFRAME(double NOW) { return RUNPAGEFRAMES(RUN, STATE, NOW); }

// The flat-out page: up to COUNT steps. Returns the phase.
EMSCRIPTEN_KEEPALIVE int32_t VELMORACHUNK(double NOW, double COUNT) {
    return RUNPAGECHUNK(RUN, STATE, NOW, static_cast<int32_t>(COUNT));
}

// Milliseconds from NOW until the rest ends; 0 outside the rest.
EMSCRIPTEN_KEEPALIVE double VELMORAWAITMS(double NOW) {
    return PAGEWAITMS(RUN, NOW);
}

// The rectangles painted since the last call, in VELMORARECTS, copied into
// VELMORARGBA: their count. WHOLE not 0: the whole canvas is copied too.
EMSCRIPTEN_KEEPALIVE int32_t VELMORASHOW(int32_t WHOLE) {
    const int32_t COUNT = TAKEPAGECHANGES(RUN);
    const auto* WORDS = static_cast<const uint32_t*>(CANVASVIEW());
    if (WHOLE != 0) {
        COPYRGBA(WORDS, RGBA, STATE.SW, DIRTYRECT{0, 0, STATE.SW, STATE.SH});
        return COUNT;
    }
    for (int32_t K = 0; K < COUNT; ++K) COPYRGBA(WORDS, RGBA, STATE.SW, RUN.RECTS[K]);
    return COUNT;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* VELMORARGBA() { return RGBA; }

// Four words a rectangle: X, Y, WIDTH, HEIGHT.
EMSCRIPTEN_KEEPALIVE const DIRTYRECT* VELMORARECTS() { return RUN.RECTS; }

EMSCRIPTEN_KEEPALIVE const void* VELMORACANVAS() { return CANVASVIEW(); }
EMSCRIPTEN_KEEPALIVE const unsigned char* VELMORABMPHEADER() { return HEADER; }
EMSCRIPTEN_KEEPALIVE int32_t VELMORAPICTUREREADY() { return PAGEPICTUREREADY(RUN, STATE); }

// The hex SHA-256 of the BMP file of the canvas as it is.
EMSCRIPTEN_KEEPALIVE const char* VELMORAPICTURESHA256() {
    SHA256STATE HASH;
    SHA256START(HASH);
    SHA256ADD(HASH, HEADER, sizeof HEADER);
    SHA256ADD(HASH, CANVASVIEW(), static_cast<size_t>(BMPPIXELBYTES(STATE.SW, STATE.SH)));
    char HEX[65];
    SHA256HEX(HASH, HEX);
    return GIVE(HEX);
}

// "velmora-SEED-WxH-STEPS", the name of the saved files, and the options of
// velmora-render that draw the same picture.
EMSCRIPTEN_KEEPALIVE const char* VELMORAPICTURENAME() {
    return GIVE("velmora-" + SEEDTEXT() + "-" + std::to_string(STATE.SW) + "x" + std::to_string(STATE.SH) + "-" +
                std::to_string(RUN.PACE.STEPSDONE));
}

EMSCRIPTEN_KEEPALIVE const char* VELMORARENDEROPTIONS() {
    return GIVE("--seed " + SEEDTEXT() + " --size " + std::to_string(STATE.SW) + "x" + std::to_string(STATE.SH) +
                " --steps " + std::to_string(RUN.PACE.STEPSDONE));
}

}  // extern "C"
