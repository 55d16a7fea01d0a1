#include <gtest/gtest.h>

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

void OPENONCE() {
    if (CANVAS.WIDTH == 0) {
        ASSERT_EQ(OPENCANVAS(W, H), 0);
    }
}

// velmora-render's picture: STEPS steps of SEED on a fresh W x H canvas.
std::vector<uint32_t> RENDERED(double SEED, int64_t STEPS) {
    OPENONCE();
    RUNSTATE& STATE = ZEROSTATE();
    SEEDRANDOM(SEED);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, STEPS);
    return BLOCKCOPY();
}

RUNSTATE& STARTPAGE(PAGERUN& RUN, double SEED, int32_t SPEED, double LINGER, int64_t STEPS, double NOW) {
    OPENONCE();
    RUNSTATE& STATE = ZEROSTATE();
    SEEDRANDOM(SEED);
    EXPECT_EQ(STARTPAGERUN(RUN, STATE, SPEED, LINGER, STEPS, NOW), 0);
    return STATE;
}

// Paced: a frame every 20 ms from the start, SPEED steps each, late frames
// made up at once; a finished cycle rests LINGER seconds, then the white
// pass takes its frames, during which the canvas is no picture that
// velmora-render makes; the steps go on after it, and the held picture is
// velmora-render's.
TEST(PageRun, PacedFramesKeepTheirDeadlinesRestAndHoldRendersPicture) {
    constexpr int32_t SPEED = 250000;
    constexpr int64_t STEPS = CYCLESTEPS + 3 * SPEED + 7;
    const std::vector<uint32_t> WANTED = RENDERED(11, STEPS);

    PAGERUN RUN;
    RUNSTATE& STATE = STARTPAGE(RUN, 11, SPEED, 2, STEPS, 1000);
    EXPECT_EQ(RUN.PACE.STEPSDONE, SPEED);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 1019.9), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, SPEED);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 1020), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, 2 * SPEED);
    // Two frames late: the frames of 1040 and 1060 at once, and no more.
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 1065), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, 4 * SPEED);
    // The frame that reaches the cycle's end stops there and rests.
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 1080), PACERESTING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, CYCLESTEPS);
    EXPECT_EQ(PAGEPICTUREREADY(RUN, STATE), -1);
    EXPECT_EQ(PAGEWAITMS(RUN, 1500), 1580);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 3079), PACERESTING);

    // The first frame due after the rest starts the pass.
    double NOW = 3079;
    int32_t PHASE = PACERESTING;
    while (PHASE == PACERESTING && NOW < 3200) PHASE = RUNPAGEFRAMES(RUN, STATE, NOW += 20);
    int32_t WIPEFRAMES = 0;
    for (; PHASE == PACEWIPING && WIPEFRAMES < 10 * PACEDWIPEFRAMES; PHASE = RUNPAGEFRAMES(RUN, STATE, NOW += 20)) {
        ++WIPEFRAMES;
        EXPECT_EQ(PAGEPICTUREREADY(RUN, STATE), 0);
    }
    // The last frame of the pass starts the next cycle: the canvas is
    // white, no picture of velmora-render's, until the next frame's steps.
    EXPECT_EQ(WIPEFRAMES + 1, PACEDWIPEFRAMES);
    EXPECT_EQ(PHASE, PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, CYCLESTEPS);
    EXPECT_EQ(PAGEPICTUREREADY(RUN, STATE), 0);
    for (uint32_t WORD : BLOCKCOPY()) ASSERT_EQ(WORD, OPAQUEWHITE);

    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 20), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, CYCLESTEPS + SPEED);
    EXPECT_EQ(PAGEPICTUREREADY(RUN, STATE), -1);
    // After five seconds away (a hidden tab) no burst: the frame that was
    // due, and one more as the clock starts again from now.
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 5000), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, CYCLESTEPS + 3 * SPEED);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 100), PACEHOLDING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, STEPS);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, NOW += 100), PACEHOLDING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, STEPS);
    EXPECT_TRUE(BLOCKCOPY() == WANTED);
    CLOSEPAGERUN(RUN);
}

// Flat out: chunks of any size, the whole pass in one, the same picture.
TEST(PageRun, FlatOutChunksHoldRendersPicture) {
    const struct {
        int64_t STEPS;
        int32_t CHUNK;
    } CASES[] = {{0, 1000}, {1, 1000}, {CYCLESTEPS + 1, 333333}};
    for (const auto& CASE : CASES) {
        const std::vector<uint32_t> WANTED = RENDERED(-3.5, CASE.STEPS);
        PAGERUN RUN;
        RUNSTATE& STATE = STARTPAGE(RUN, -3.5, 0, 0, CASE.STEPS, 0);
        int32_t CHUNKS = 0;
        while (RUNPAGECHUNK(RUN, STATE, 0, CASE.CHUNK) != PACEHOLDING && CHUNKS < 100) ++CHUNKS;
        EXPECT_EQ(RUN.PACE.STEPSDONE, CASE.STEPS);
        EXPECT_TRUE(BLOCKCOPY() == WANTED) << CASE.STEPS << " steps";
        CLOSEPAGERUN(RUN);
    }
}

// The speed changed while the picture runs, paced to flat out and back, in
// the middle of a white pass too: frames from the change on at the new pace,
// the pass keeping its frames, and the same picture in the end.
TEST(PageRun, SpeedChangedMidwayKeepsThePaceOfTheChangeAndRendersPicture) {
    constexpr int64_t STEPS = CYCLESTEPS + 10000;
    const std::vector<uint32_t> WANTED = RENDERED(8, STEPS);
    PAGERUN RUN;
    RUNSTATE& STATE = STARTPAGE(RUN, 8, 1000, 0, STEPS, 0);
    EXPECT_EQ(RUN.PACE.STEPSDONE, 1000);
    SETPAGESPEED(RUN, 3000, 5);
    // Due 20 ms after the change, not on the old deadline.
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 24), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, 1000);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 25), PACEDRAWING);
    EXPECT_EQ(RUN.PACE.STEPSDONE, 4000);
    SETPAGESPEED(RUN, 0, 30);
    // Each loop below stops after a frame cap, so that deadlines gone wrong
    // fail the test rather than run it for ever.
    int32_t PHASE = PACEDRAWING;
    for (int32_t CHUNKS = 0; PHASE == PACEDRAWING && CHUNKS < 10; ++CHUNKS) {
        PHASE = RUNPAGECHUNK(RUN, STATE, 30, 400000);
    }
    EXPECT_EQ(RUN.PACE.STEPSDONE, CYCLESTEPS);
    // No linger: the next chunk starts the pass, flat out in one frame;
    // back to paced within it, the pass goes on in the paced frames.
    SETPAGESPEED(RUN, 600, 30);
    EXPECT_EQ(RUNPAGEFRAMES(RUN, STATE, 50), PACEWIPING);
    SETPAGESPEED(RUN, 0, 50);
    int32_t WIPEFRAMES = 1;
    while (RUNPAGECHUNK(RUN, STATE, 50, 1000) == PACEWIPING && WIPEFRAMES < 10 * PACEDWIPEFRAMES) ++WIPEFRAMES;
    // The pass's last frame starts the next cycle, drawing.
    EXPECT_EQ(WIPEFRAMES + 1, PACEDWIPEFRAMES);
    // The next pass would be one frame: flat out again.
    EXPECT_EQ(RUN.WIPEFRAMES, 1);
    for (int32_t CHUNKS = 0; RUNPAGECHUNK(RUN, STATE, 50, 1000) != PACEHOLDING && CHUNKS < 100; ++CHUNKS) {
    }
    EXPECT_EQ(RUN.PACE.STEPSDONE, STEPS);
    EXPECT_TRUE(BLOCKCOPY() == WANTED);
    CLOSEPAGERUN(RUN);
}

// Every pixel that a frame changes lies in a rectangle the page copies.
TEST(PageRun, ChangedRectanglesHoldEveryChangedPixel) {
    PAGERUN RUN;
    RUNSTATE& STATE = STARTPAGE(RUN, 5, 1, 0, -1, 0);
    ASSERT_GT(TAKEPAGECHANGES(RUN), 0);
    EXPECT_TRUE(RUN.RECTS[0].X == 0 && RUN.RECTS[0].Y == 0);
    EXPECT_EQ(TAKEPAGECHANGES(RUN), 0);
    int32_t CHANGEDPIXELS = 0;
    for (int32_t FRAME = 1; FRAME <= 200; ++FRAME) {
        const std::vector<uint32_t> BEFORE = BLOCKCOPY();
        RUNPAGEFRAMES(RUN, STATE, FRAME * 20.0);
        const int32_t COUNT = TAKEPAGECHANGES(RUN);
        ASSERT_LE(COUNT, RUN.RECTSMAX);
        const std::vector<uint32_t> AFTER = BLOCKCOPY();
        for (int32_t Y = 0; Y < H; ++Y) {
            for (int32_t X = 0; X < W; ++X) {
                if (BEFORE[Y * W + X] == AFTER[Y * W + X]) continue;
                ++CHANGEDPIXELS;
                bool COPIED = false;
                for (int32_t K = 0; K < COUNT; ++K) {
                    const DIRTYRECT& R = RUN.RECTS[K];
                    COPIED = COPIED || (X >= R.X && X < R.X + R.WIDTH && Y >= R.Y && Y < R.Y + R.HEIGHT);
                }
                ASSERT_TRUE(COPIED) << "frame " << FRAME << " changed (" << X << ", " << Y << ") outside the rectangles";
            }
        }
    }
    EXPECT_GT(CHANGEDPIXELS, 0);
    CLOSEPAGERUN(RUN);
}

}  // namespace
