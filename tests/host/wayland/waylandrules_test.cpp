// velmora-wayland's portable decisions: which input ends the saver, when
// the keyboard is another's, and the -fps text drawn into a frame.
#include <gtest/gtest.h>

#include <vector>

#include "fpstext.h"
#include "inputrule.h"
#include "keyboardrule.h"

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
