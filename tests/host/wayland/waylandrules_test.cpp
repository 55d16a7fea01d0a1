// velmora-wayland's portable decisions: which input ends the saver, when
// the keyboard is another's, the size of a picture and of its buffers, and
// the -fps text drawn into a frame.
#include <gtest/gtest.h>

#include <vector>

#include "fpstext.h"
#include "inputrule.h"
#include "keyboardrule.h"
#include "picturesize.h"

namespace {

struct INPUTCASE {
    const char* NAME;
    std::vector<INPUTEVENT> EVENTS;  // all but the last end nothing
    int32_t LASTENDS;
};

TEST(WaylandInputRule, WhatEndsTheSaver) {
    const INPUTCASE CASES[] = {
        {"a key press", {{INPUTKEY, INPUTPRESSED, 0, 0}}, -1},
        {"a key's release (Enter let go after starting it)", {{INPUTKEY, 0, 0, 0}}, 0},
        {"a button press", {{INPUTBUTTON, INPUTPRESSED, 0, 0}}, -1},
        {"a button's release", {{INPUTBUTTON, 0, 0, 0}}, 0},
        {"a scroll", {{INPUTSCROLL, 0, 0, 0}}, -1},
        {"the enter where the pointer lies", {{INPUTENTER, 0, 500, 300}}, 0},
        {"a move within the slack", {{INPUTENTER, 0, 500, 300}, {INPUTMOTION, 0, 508, 292}}, 0},
        {"a move beyond it across", {{INPUTENTER, 0, 500, 300}, {INPUTMOTION, 0, 508.5, 300}}, -1},
        {"a move beyond it down", {{INPUTENTER, 0, 500, 300}, {INPUTMOTION, 0, 500, 291.5}}, -1},
        {"small moves that add up",
         {{INPUTENTER, 0, 10, 10}, {INPUTMOTION, 0, 14, 10}, {INPUTMOTION, 0, 18, 10}, {INPUTMOTION, 0, 22, 10}},
         -1},
        {"a new enter (another output) counts from there",
         {{INPUTENTER, 0, 10, 10}, {INPUTENTER, 0, 900, 700}, {INPUTMOTION, 0, 905, 704}},
         0},
        {"a motion with no enter seen counts from itself", {{INPUTMOTION, 0, 100, 100}, {INPUTMOTION, 0, 103, 103}},
         0},
    };
    for (const INPUTCASE& CASE : CASES) {
        POINTERTRACK TRACK{};
        for (size_t K = 0; K < CASE.EVENTS.size(); ++K) {
            const int32_t ENDS = INPUTENDSSAVER(0, TRACK, CASE.EVENTS[K]);
            EXPECT_EQ(ENDS, K + 1 == CASE.EVENTS.size() ? CASE.LASTENDS : 0) << CASE.NAME << ", event " << K;
        }
        // As a wallpaper nothing ends it.
        POINTERTRACK WALLTRACK{};
        for (const INPUTEVENT& EVENT : CASE.EVENTS) {
            EXPECT_EQ(INPUTENDSSAVER(-1, WALLTRACK, EVENT), 0) << CASE.NAME << " (wallpaper)";
        }
    }
}

// The keyboard's story, event by event, and whether the saver has ended
// when it is judged. Times in microseconds.
struct HOLDSTEP {
    char KIND;       // 'e' enter, 'l' leave, 's' settled (asked on a leave), 'm' settled (asked on a show)
    uint32_t VALUE;  // enter and leave: the surface; settled: the time
    int32_t WATCHED;
};

struct HOLDCASE {
    const char* NAME;
    std::vector<HOLDSTEP> STEPS;
    int64_t AT;  // the time judged after the last step
    int32_t LOST;
};

TEST(WaylandKeyboardRule, WhenALockerHoldsTheKeyboard) {
    constexpr uint32_t G = KEYBOARDGRACEMICROS;
    const HOLDCASE CASES[] = {
        {"nothing heard", {}, 10 * G, 0},
        {"the enter as the surface shows", {{'e', 3, -1}, {'m', 5, -1}}, 10 * G, 0},
        {"an enter, then a leave: a locker took it", {{'e', 3, -1}, {'m', 5, -1}, {'l', 3, -1}, {'s', 10, -1}}, 10, -1},
        {"a leave and an enter of another of its surfaces",
         {{'e', 3, -1}, {'l', 3, -1}, {'e', 17, -1}, {'s', 10, -1}},
         10 * G,
         0},
        {"a leave and an enter of the same surface (sway's input inhibitor)", {{'e', 3, -1}, {'l', 3, -1}, {'e', 3, -1}},
         0,
         -1},
        {"the leave of a surface it let go", {{'e', 3, -1}, {'l', 0, -1}, {'e', 17, -1}, {'s', 10, -1}}, 10 * G, 0},
        {"shown without an enter: not yet", {{'m', 100, -1}}, 100 + G - 1, 0},
        {"shown without an enter: the grace is over", {{'m', 100, -1}}, 100 + G, -1},
        {"shown, the enter a moment later", {{'m', 100, -1}, {'e', 3, -1}}, 100 + 2 * G, 0},
        {"a second show does not put off the end", {{'m', 100, -1}, {'m', 300, -1}}, 100 + G, -1},
        {"no keyboard, or nothing shown: nothing to lose", {{'m', 100, 0}}, 100 + 2 * G, 0},
        {"a leave judged with no keyboard left", {{'e', 3, -1}, {'l', 3, -1}, {'s', 10, 0}}, 10 * G, 0},
        {"an older round trip after a leave gives the grace only", {{'e', 3, -1}, {'l', 3, -1}, {'m', 10, -1}},
         10 + G - 1,
         0},
    };
    for (const HOLDCASE& CASE : CASES) {
        KEYBOARDHOLD HOLD{};
        for (const HOLDSTEP& STEP : CASE.STEPS) {
            if (STEP.KIND == 'e') NOTEKEYBOARDENTER(HOLD, STEP.VALUE);
            if (STEP.KIND == 'l') NOTEKEYBOARDLEAVE(HOLD, STEP.VALUE);
            if (STEP.KIND == 's' || STEP.KIND == 'm') {
                NOTEKEYBOARDSETTLED(HOLD, STEP.VALUE, STEP.KIND == 's' ? -1 : 0, STEP.WATCHED);
            }
        }
        EXPECT_EQ(KEYBOARDLOST(HOLD, CASE.AT), CASE.LOST) << CASE.NAME;
    }
}

// Configure, scale, mode and viewporter in; picture, buffer, buffer scale
// and viewport out. Each buffer covers the mode: its size over its scale,
// or the viewport times the real scale, reaches the output's edge.
struct SIZECASE {
    const char* NAME;
    int32_t CW, CH, SCALE, MW, MH, VIEWPORTER;
    PICTURESIZE EXPECTED;
};

TEST(WaylandPictureSize, EveryScaleAndSize) {
    constexpr int32_t FITS = PICTUREFITS;
    const SIZECASE CASES[] = {
        {"scale 1", 1280, 720, 1, 1280, 720, -1, {FITS, 1280, 720, 1280, 720, 1, 0, 0}},
        {"scale 2", 640, 360, 2, 1280, 720, -1, {FITS, 1280, 720, 1280, 720, 2, 0, 0}},
        {"scale 3 of 1280x720: one logical pixel more", 426, 240, 3, 1280, 720, -1, {FITS, 1280, 720, 1281, 720, 3, 0, 0}},
        {"scale 3 without viewporter: the same", 426, 240, 3, 1280, 720, 0, {FITS, 1280, 720, 1281, 720, 3, 0, 0}},
        {"scale 1.5, told as 2", 853, 480, 2, 1280, 720, -1, {FITS, 1280, 720, 1281, 720, 1, 854, 480}},
        {"scale 1.25, told as 2", 1536, 864, 2, 1920, 1080, -1, {FITS, 1920, 1080, 1920, 1080, 1, 1536, 864}},
        {"scale 1.5 without viewporter: resampled", 853, 480, 2, 1280, 720, 0, {FITS, 1706, 960, 1706, 960, 2, 0, 0}},
        {"a rotated output", 720, 1280, 1, 1280, 720, -1, {FITS, 720, 1280, 720, 1280, 1, 0, 0}},
        {"a rotated output at 1.5", 480, 853, 2, 1280, 720, -1, {FITS, 720, 1280, 720, 1281, 1, 480, 854}},
        {"the size left to the client: the mode, cut to the scale", 0, 0, 3, 1280, 720, -1,
         {FITS, 1278, 720, 1278, 720, 3, 0, 0}},
        {"no mode known", 800, 600, 1, 0, 0, -1, {FITS, 800, 600, 800, 600, 1, 0, 0}},
        {"nothing known yet", 0, 0, 1, 0, 0, -1, {PICTURENONE, 0, 0, 0, 0, 1, 0, 0}},
        {"a window smaller than the output", 800, 600, 1, 1920, 1080, -1, {FITS, 800, 600, 800, 600, 1, 0, 0}},
        {"the largest pool", 16384, 32767, 1, 16384, 32767, -1, {FITS, 16384, 32767, 16384, 32767, 1, 0, 0}},
        {"a word past the largest pool", 16384, 32768, 1, 16384, 32768, -1,
         {PICTURETOOLARGE, 16384, 32768, 16384, 32768, 1, 0, 0}},
        {"a mode of 2147483647x1", 0, 0, 1, 2147483647, 1, -1,
         {PICTURETOOLARGE, 2147483647, 1, 2147483647, 1, 1, 0, 0}},
        {"a scale of 2^30, which 32 bits wrap to 0", 1280, 720, 1 << 30, 1280, 720, 0,
         {PICTURETOOLARGE, 1280LL << 30, 720LL << 30, 1280LL << 30, 720LL << 30, 1 << 30, 0, 0}},
        {"a configure of 100000x100000", 100000, 100000, 1, 1280, 720, -1,
         {PICTURETOOLARGE, 100000, 100000, 100000, 100000, 1, 0, 0}},
        {"the largest sides at the largest scale", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, -1,
         {PICTURETOOLARGE, int64_t{INT32_MAX} * INT32_MAX, int64_t{INT32_MAX} * INT32_MAX,
          int64_t{INT32_MAX} * INT32_MAX, int64_t{INT32_MAX} * INT32_MAX, INT32_MAX, 0, 0}},
    };
    for (const SIZECASE& CASE : CASES) {
        const PICTURESIZE GOT = FITPICTURESIZE(CASE.CW, CASE.CH, CASE.SCALE, CASE.MW, CASE.MH, CASE.VIEWPORTER);
        const PICTURESIZE& WANT = CASE.EXPECTED;
        EXPECT_EQ(GOT.VERDICT, WANT.VERDICT) << CASE.NAME;
        if (WANT.VERDICT == PICTURENONE) continue;
        EXPECT_EQ(GOT.WIDTH, WANT.WIDTH) << CASE.NAME;
        EXPECT_EQ(GOT.HEIGHT, WANT.HEIGHT) << CASE.NAME;
        EXPECT_EQ(GOT.BUFFERWIDTH, WANT.BUFFERWIDTH) << CASE.NAME;
        EXPECT_EQ(GOT.BUFFERHEIGHT, WANT.BUFFERHEIGHT) << CASE.NAME;
        EXPECT_EQ(GOT.BUFFERSCALE, WANT.BUFFERSCALE) << CASE.NAME;
        EXPECT_EQ(GOT.VIEWWIDTH, WANT.VIEWWIDTH) << CASE.NAME;
        EXPECT_EQ(GOT.VIEWHEIGHT, WANT.VIEWHEIGHT) << CASE.NAME;
    }
}

// The box sits in the bottom-left corner, is the same for every text, is
// cut to a small frame, and the text inside it changes with the rates.
TEST(WaylandFpsText, TheBoxAndItsText) {
    constexpr int32_t W = 400, H = 300;
    const DIRTYRECT BOX = FPSTEXTBOX(W, H);
    EXPECT_EQ(BOX.X, 0);
    EXPECT_EQ(BOX.Y + BOX.HEIGHT, H);
    EXPECT_GT(BOX.WIDTH, 100);
    EXPECT_GT(BOX.HEIGHT, 20);
    const DIRTYRECT SMALL = FPSTEXTBOX(30, 10);
    EXPECT_EQ(SMALL.WIDTH, 30);
    EXPECT_EQ(SMALL.HEIGHT, 10);
    EXPECT_EQ(SMALL.Y, 0);

    auto DRAWN = [&](const char* FIRST, const char* SECOND) {
        std::vector<uint32_t> PIXELS(static_cast<size_t>(W) * H, 0xFF123456u);
        const char* const LINES[2] = {FIRST, SECOND};
        DRAWFPSTEXT(PIXELS.data(), W, H, W, LINES);
        return PIXELS;
    };
    const std::vector<uint32_t> ONE = DRAWN("FPS: 50.0", "Steps/s: 30000");
    int64_t WHITE = 0, OUTSIDE = 0;
    for (int32_t Y = 0; Y < H; ++Y) {
        for (int32_t X = 0; X < W; ++X) {
            const uint32_t P = ONE[static_cast<size_t>(Y) * W + X];
            const bool INBOX = X < BOX.WIDTH && Y >= BOX.Y;
            if (!INBOX && P != 0xFF123456u) ++OUTSIDE;
            if (INBOX) {
                EXPECT_TRUE(P == 0xFF000000u || P == 0xFFFFFFFFu);
                WHITE += P == 0xFFFFFFFFu;
            }
        }
    }
    EXPECT_EQ(OUTSIDE, 0);
    EXPECT_GT(WHITE, 200);
    EXPECT_NE(DRAWN("FPS: 50.0", "Steps/s: 30000"), DRAWN("FPS: 49.9", "Steps/s: 30000"));
    EXPECT_NE(DRAWN("FPS: 50.0", "Steps/s: 30000"), DRAWN("FPS: 50.0", "Steps/s: 29400"));
    // A tiny frame is drawn within its bounds.
    std::vector<uint32_t> TINY(30 * 10, 0);
    const char* const LINES[2] = {"FPS: 50.0", "Steps/s: 30000"};
    DRAWFPSTEXT(TINY.data(), 30, 10, 30, LINES);
}

}  // namespace
