#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "animtesting.h"
#include "canvas.h"
#include "headlessrun.h"
#include "pagerun.h"

namespace {

constexpr int32_t W = 160;
constexpr int32_t H = 120;
constexpr int64_t CYCLESTEPS = CYCLELASTITERATION + 1;

std::vector<uint32_t> BLOCKCOPY() {
    const uint32_t* AT = static_cast<const uint32_t*>(CANVASVIEW());
    return std::vector<uint32_t>(AT, AT + static_cast<size_t>(W) * H);
}

// velmora-render's picture: STEPS steps of SEED on a fresh W x H canvas.
std::vector<uint32_t> RENDERED(double SEED, int64_t STEPS) {
    RUNSTATE& STATE = ZEROSTATE();
    if (CANVAS.WIDTH == 0) {
        EXPECT_EQ(OPENCANVAS(W, H), 0);
    }
    SEEDRANDOM(SEED);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, STEPS);
    return BLOCKCOPY();
}

RUNSTATE& STARTPAGE(PAGERUN& RUN, double SEED, int64_t SPEED, double LINGER, int64_t STEPS) {
    RUNSTATE& STATE = ZEROSTATE();
    if (CANVAS.WIDTH == 0) {
        EXPECT_EQ(OPENCANVAS(W, H), 0);
    }
    SEEDRANDOM(SEED);
    STARTPAGERUN(RUN, STATE, SPEED, LINGER, STEPS);
    return STATE;
}

// Paced: K frames draw exactly K x SPEED steps; a finished cycle rests
// LINGER seconds, then the white pass takes PAGEPASSFRAMES frames, during
// which the canvas is no picture that velmora-render makes; the steps go
// on after it, and the held picture is velmora-render's.
TEST(PageRun, PacedFramesDrawSpeedStepsEachAndHoldRendersPicture) {
    constexpr int64_t SPEED = 250000;
    constexpr int64_t STEPS = CYCLESTEPS + 3 * SPEED + 7;
    const std::vector<uint32_t> WANTED = RENDERED(11, STEPS);

    PAGERUN RUN;
    RUNSTATE& STATE = STARTPAGE(RUN, 11, SPEED, 2, STEPS);
    double NOW = 1000;
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW, 3), PAGEDRAWING);
    EXPECT_EQ(RUN.DONE, 3 * SPEED);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20, 1), PAGEDRAWING);
    EXPECT_EQ(RUN.DONE, 4 * SPEED);
    // The frame that reaches the cycle's end stops there and rests.
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20, 1), PAGERESTING);
    EXPECT_EQ(RUN.DONE, CYCLESTEPS);
    EXPECT_EQ(RUN.PICTUREREADY, -1);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW + 1999, 1), PAGERESTING);
    EXPECT_EQ(RUN.DONE, CYCLESTEPS);

    NOW += 2000;
    int32_t PASSFRAMES = 0;
    while (RUNPAGEFRAMES(RUN, STATE, NOW += 20, 1) == PAGEPASSING) {
        ++PASSFRAMES;
        EXPECT_EQ(RUN.PICTUREREADY, 0);
    }
    EXPECT_EQ(PASSFRAMES + 1, PAGEPASSFRAMES);
    EXPECT_EQ(RUN.PICTUREREADY, 0);
    EXPECT_EQ(RUN.DONE, CYCLESTEPS);
    for (uint32_t WORD : BLOCKCOPY()) ASSERT_EQ(WORD, OPAQUEWHITE);

    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20, 1), PAGEDRAWING);
    EXPECT_EQ(RUN.DONE, CYCLESTEPS + SPEED);
    EXPECT_EQ(RUN.PICTUREREADY, -1);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20, 5), PAGEHELD);
    EXPECT_EQ(RUN.DONE, STEPS);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20, 1), PAGEHELD);
    EXPECT_EQ(RUN.DONE, STEPS);
    EXPECT_EQ(RUN.PASSES, 1);
    EXPECT_TRUE(BLOCKCOPY() == WANTED);
}

// Flat out: chunks of any size, the whole pass in one, the same picture.
TEST(PageRun, FlatOutChunksHoldRendersPicture) {
    const struct {
        int64_t STEPS;
        int64_t CHUNK;
    } CASES[] = {{0, 1000}, {1, 1000}, {CYCLESTEPS + 1, 333333}};
    for (const auto& CASE : CASES) {
        const std::vector<uint32_t> WANTED = RENDERED(-3.5, CASE.STEPS);
        PAGERUN RUN;
        RUNSTATE& STATE = STARTPAGE(RUN, -3.5, 0, 0, CASE.STEPS);
        int32_t CHUNKS = 0;
        while (RUNPAGECHUNK(RUN, STATE, 0, CASE.CHUNK) != PAGEHELD && CHUNKS < 100) ++CHUNKS;
        EXPECT_EQ(RUN.DONE, CASE.STEPS);
        EXPECT_TRUE(BLOCKCOPY() == WANTED) << CASE.STEPS << " steps";
    }
}

// Every pixel that a frame changes lies in the box the page copies.
TEST(PageRun, ChangedBoxHoldsEveryChangedPixel) {
    PAGERUN RUN;
    RUNSTATE& STATE = STARTPAGE(RUN, 5, 1, 0, -1);
    const PAGEBOX FIRST = TAKEPAGECHANGES(RUN);
    EXPECT_TRUE(FIRST.X1 == 0 && FIRST.Y1 == 0 && FIRST.X2 == W - 1 && FIRST.Y2 == H - 1);
    const PAGEBOX NONE = TAKEPAGECHANGES(RUN);
    EXPECT_GT(NONE.X1, NONE.X2);
    int32_t CHANGEDPIXELS = 0;
    int32_t SMALLBOXES = 0;
    for (int32_t FRAME = 0; FRAME < 200; ++FRAME) {
        const std::vector<uint32_t> BEFORE = BLOCKCOPY();
        RUNPAGEFRAMES(RUN, STATE, FRAME * 20.0, 1);
        const PAGEBOX BOX = TAKEPAGECHANGES(RUN);
        const std::vector<uint32_t> AFTER = BLOCKCOPY();
        if ((BOX.X2 - BOX.X1 + 1) * (BOX.Y2 - BOX.Y1 + 1) < W * H / 2) ++SMALLBOXES;
        for (int32_t Y = 0; Y < H; ++Y) {
            for (int32_t X = 0; X < W; ++X) {
                if (BEFORE[Y * W + X] == AFTER[Y * W + X]) continue;
                ++CHANGEDPIXELS;
                ASSERT_TRUE(X >= BOX.X1 && X <= BOX.X2 && Y >= BOX.Y1 && Y <= BOX.Y2)
                    << "frame " << FRAME << " changed (" << X << ", " << Y << ") outside the box";
            }
        }
    }
    EXPECT_GT(CHANGEDPIXELS, 0);
    // The box follows the strokes instead of naming the whole canvas.
    EXPECT_GT(SMALLBOXES, 0);
}

// Frames keep to their deadlines: late frames are made up at once, up to
// FRAMECATCHUP; beyond that (a hidden tab) the clock starts again.
TEST(PageRun, FrameClockMakesUpLateFramesWithinLimit) {
    FRAMECLOCK CLOCK{20.0, 0.0, 0};
    const struct {
        double NOW;
        int64_t DUE;
    } CALLS[] = {{1000, 1}, {1010, 0}, {1019.9, 0}, {1020, 1}, {1045, 1}, {1060, 1}, {1139, 3}, {1140, 1},
                 {1161, 1}, {1250, 4}, {5000, 1}, {5019, 0}, {5020, 1}};
    for (const auto& CALL : CALLS) EXPECT_EQ(FRAMESDUE(CLOCK, CALL.NOW), CALL.DUE) << "at " << CALL.NOW;
}

}  // namespace
