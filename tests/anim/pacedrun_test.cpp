// The run in frames against the headless run: after K frames of S steps
// the canvas is the one RUNSTEPS makes for K x S steps, at any S, across the
// end of a cycle (rest and white pass in slices) and up to a step limit;
// every pixel a frame changed lies in a tile it marked.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "animtesting.h"
#include "dirtytiles.h"
#include "headlessrun.h"
#include "pacedrun.h"

namespace {

constexpr int32_t W = 200;
constexpr int32_t H = 150;

std::vector<uint32_t> CANVASWORDS() {
    std::vector<uint32_t> COPY(static_cast<size_t>(W) * H);
    std::memcpy(COPY.data(), CANVASVIEW(), COPY.size() * 4);
    return COPY;
}

// The pixels that changed between BEFORE and the canvas now and lie in no
// rectangle of the frame.
int64_t UNMARKEDCHANGES(const std::vector<uint32_t>& BEFORE, DIRTYTILES& DIRTY) {
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(DIRTY)));
    const int32_t COUNT = LISTDIRTYRECTS(DIRTY, RECTS.data());
    std::vector<uint8_t> COVERED(BEFORE.size(), 0);
    for (int32_t K = 0; K < COUNT; ++K) {
        const DIRTYRECT& R = RECTS[static_cast<size_t>(K)];
        EXPECT_TRUE(R.X >= 0 && R.Y >= 0 && R.WIDTH > 0 && R.HEIGHT > 0 && R.X + R.WIDTH <= W && R.Y + R.HEIGHT <= H);
        for (int32_t Y = R.Y; Y < R.Y + R.HEIGHT; ++Y) {
            for (int32_t X = R.X; X < R.X + R.WIDTH; ++X) COVERED[static_cast<size_t>(Y) * W + X] = 1;
        }
    }
    const std::vector<uint32_t> AFTER = CANVASWORDS();
    int64_t MISSED = 0;
    for (size_t K = 0; K < AFTER.size(); ++K) {
        if (AFTER[K] != BEFORE[K] && COVERED[K] == 0) ++MISSED;
    }
    return MISSED;
}

struct PACECASE {
    const char* NAME;
    double SEED;
    int32_t SPEED;
    int32_t FRAMES;
    int64_t STEPSLIMIT;
    int32_t JUMPTO;  // after the first frame both runs are put at this step of the cycle; 0: not
    int64_t STEPS;   // the headless run's steps for the same picture
    int32_t PHASE;   // the phase after the frames
};

std::ostream& operator<<(std::ostream& OUT, const PACECASE& CASE) { return OUT << CASE.NAME; }

class PacedRun : public ::testing::TestWithParam<PACECASE> {};

TEST_P(PacedRun, FramesDrawTheHeadlessPictureAndMarkWhatTheyPaint) {
    const PACECASE& CASE = GetParam();
    if (CANVAS.WIDTH != W || CANVAS.HEIGHT != H) {
        ASSERT_EQ(OPENCANVAS(W, H), 0);
    }
    static RUNSTATE REFERENCE{}, PACED{};
    REFERENCE = RUNSTATE{};
    SEEDRANDOM(CASE.SEED);
    STARTRUN(REFERENCE);
    STARTCYCLE(REFERENCE);
    if (CASE.JUMPTO != 0) {
        RUNSTEPS(REFERENCE, CASE.SPEED);
        REFERENCE.ITERATION = CASE.JUMPTO;
        RUNSTEPS(REFERENCE, CASE.STEPS - CASE.SPEED);
    } else {
        RUNSTEPS(REFERENCE, CASE.STEPS);
    }
    const std::vector<uint32_t> EXPECTED = CANVASWORDS();

    FILLBOX(0, 0, W, H, OPAQUEBLACK);
    PACED = RUNSTATE{};
    SEEDRANDOM(CASE.SEED);
    DIRTYTILES DIRTY{};
    ASSERT_EQ(OPENDIRTYTILES(DIRTY, W, H), 0);
    PACEDRUN RUN{CASE.SPEED, CASE.STEPSLIMIT, PACEDWIPEFRAMES, 0, 0, 0, 0};
    int64_t MISSED = 0;
    for (int32_t K = 0; K < CASE.FRAMES; ++K) {
        const std::vector<uint32_t> BEFORE = CANVASWORDS();
        RUNFRAME(PACED, RUN, &DIRTY);
        MISSED += UNMARKEDCHANGES(BEFORE, DIRTY);
        if (K == 0 && CASE.JUMPTO != 0) PACED.ITERATION = CASE.JUMPTO;
    }
    EXPECT_EQ(MISSED, 0) << "pixels painted outside the marked tiles";
    EXPECT_EQ(RUN.STEPSDONE, CASE.STEPS);
    EXPECT_EQ(RUN.PHASE, CASE.PHASE);
    EXPECT_TRUE(CANVASWORDS() == EXPECTED) << "the picture differs from the headless run's";
    EXPECT_EQ(PACED.ITERATION, REFERENCE.ITERATION);
    delete[] DIRTY.MARKS;
}

// Near the end of a cycle: after the jump 3 steps of it are left.
constexpr int32_t NEAREND = CYCLELASTITERATION - 2;

INSTANTIATE_TEST_SUITE_P(
    Cases, PacedRun,
    ::testing::Values(
        PACECASE{"one step a frame", 12345, 1, 30, -1, 0, 30, PACEDRAWING},
        PACECASE{"seven steps a frame", 777, 7, 40, -1, 0, 280, PACEDRAWING},
        PACECASE{"the default speed", 4242, 600, 12, -1, 0, 7200, PACEDRAWING},
        PACECASE{"a step limit between frames", 99, 300, 6, 1000, 0, 1000, PACEHOLDING},
        PACECASE{"no steps at all", 99, 300, 3, 0, 0, 0, PACEHOLDING},
        // 5 steps in frame 1, then 3 to the cycle's end in frame 2: it rests.
        PACECASE{"the cycle ends inside a frame", 31, 5, 2, -1, NEAREND, 8, PACERESTING},
        // Then the white pass in 25 frames, and the next cycle's 5 steps.
        PACECASE{"rest, white pass, next cycle", 31, 5, 2 + PACEDWIPEFRAMES + 1, -1, NEAREND, 13, PACEDRAWING},
        PACECASE{"a step limit at the cycle's end holds, no pass", 31, 5, 4, 8, NEAREND, 8, PACEHOLDING}),
    [](const ::testing::TestParamInfo<PACECASE>& INFO) {
        std::string NAME;
        for (const char* C = INFO.param.NAME; *C != '\0'; ++C) NAME += std::isalnum(*C) ? *C : '_';
        return NAME;
    });

TEST(PacedRun, ThePassRunsItsRowsTopDownOverItsFrames) {
    if (CANVAS.WIDTH != W || CANVAS.HEIGHT != H) {
        ASSERT_EQ(OPENCANVAS(W, H), 0);
    }
    static RUNSTATE STATE{};
    STATE = RUNSTATE{};
    SEEDRANDOM(5);
    PACEDRUN RUN{4, -1, 10, 0, 0, 0, 0};
    RUNFRAME(STATE, RUN, nullptr);
    STATE.ITERATION = CYCLELASTITERATION + 1;
    RUN.PHASE = PACERESTING;
    FILLBOX(0, 0, W, H, OPAQUEBLACK);
    for (int32_t FRAME = 1; FRAME <= 10; ++FRAME) {
        RUNFRAME(STATE, RUN, nullptr);
        // Rows 0 to 150 (one past the canvas, as the whole pass) in tenths.
        const int32_t WHITEROWS = (H + 1) * FRAME / 10 > H ? H : (H + 1) * FRAME / 10;
        EXPECT_EQ(READPIXELAT(W - 1, WHITEROWS - 1), OPAQUEWHITE) << "frame " << FRAME;
        if (WHITEROWS < H) {
            EXPECT_EQ(READPIXELAT(0, WHITEROWS), OPAQUEBLACK) << "frame " << FRAME;
        }
        EXPECT_EQ(RUN.PHASE, FRAME < 10 ? PACEWIPING : PACEDRAWING) << "frame " << FRAME;
    }
    EXPECT_EQ(STATE.ITERATION, 0);
    EXPECT_EQ(STATE.Y, H + 1);
    EXPECT_EQ(STATE.X, W + 1);
}

struct DUECASE {
    const char* NAME;
    int64_t DUE, NOW, INTERVAL, NEXT;
};

TEST(PacedRun, FramesKeepToTheirDeadlines) {
    const DUECASE CASES[] = {
        {"on time: one interval on", 1000000, 1005000, 20000, 1020000},
        {"late: the next is due at once, not one interval after now", 1000000, 1030000, 20000, 1020000},
        {"far behind: deadlines catch up to a second", 1000000, 2010000, 20000, 1020000},
        {"stopped for longer: from now on, no burst", 1000000, 2100000, 20000, 2100000},
        {"no delay", 5000, 5000, 0, 5000},
        {"a rest of two seconds", 1000000, 1000500, 2020000, 3020000},
    };
    for (const DUECASE& CASE : CASES) {
        EXPECT_EQ(NEXTFRAMEDUE(CASE.DUE, CASE.NOW, CASE.INTERVAL), CASE.NEXT) << CASE.NAME;
    }
}

TEST(DirtyTiles, StrokesOffTheCanvasMarkNothingAndEdgesAreCut) {
    DIRTYTILES DIRTY{};
    ASSERT_EQ(OPENDIRTYTILES(DIRTY, 130, 70), 0);
    EXPECT_EQ(DIRTY.COLUMNS, 3);
    EXPECT_EQ(DIRTY.ROWS, 2);
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(DIRTY)));
    MARKSTROKE(DIRTY, -200.0, -200.0, 3.9, 100);
    MARKSTROKE(DIRTY, 500.0, 20.0, 0.0, 300);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 0);
    // A stroke along the bottom row, from beyond the left edge to beyond
    // the right: both tile rows are within its reach, the lower one cut to
    // the canvas.
    MARKSTROKE(DIRTY, -50.0, 69.0, 0.0, 400);
    ASSERT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 2);
    EXPECT_EQ(RECTS[1].X, 0);
    EXPECT_EQ(RECTS[1].Y, 64);
    EXPECT_EQ(RECTS[1].WIDTH, 130);
    EXPECT_EQ(RECTS[1].HEIGHT, 6);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 0) << "listing clears the grid";
    MARKALLTILES(DIRTY);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 2);
    delete[] DIRTY.MARKS;
}

// Tiles handed from a drawing thread to a presenting one: what was passed
// is taken once, merged with what the taker held, and nothing is passed
// twice; a grid with nothing marked passes nothing.
TEST(DirtyTiles, PassedTilesAreTakenOnce) {
    DIRTYTILES DRAWN{}, TAKEN{};
    ASSERT_EQ(OPENDIRTYTILES(DRAWN, 200, 130), 0);
    ASSERT_EQ(OPENDIRTYTILES(TAKEN, 200, 130), 0);
    std::vector<uint8_t> SHARED(static_cast<size_t>(DRAWN.COLUMNS * DRAWN.ROWS), 0);
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(TAKEN)));
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), 0);
    MARKROWS(DRAWN, 0, 10);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), -1);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), 0) << "passing clears the drawing side's grid";
    MARKROWS(DRAWN, 129, 129);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), -1);
    TAKEDIRTYTILES(SHARED.data(), TAKEN);
    ASSERT_EQ(LISTDIRTYRECTS(TAKEN, RECTS.data()), 2);
    EXPECT_EQ(RECTS[0].Y, 0);
    EXPECT_EQ(RECTS[0].WIDTH, 200);
    EXPECT_EQ(RECTS[1].Y, 128);
    EXPECT_EQ(RECTS[1].HEIGHT, 2);
    TAKEDIRTYTILES(SHARED.data(), TAKEN);
    EXPECT_EQ(LISTDIRTYRECTS(TAKEN, RECTS.data()), 0) << "a tile is taken once";
    delete[] DRAWN.MARKS;
    delete[] TAKEN.MARKS;
}

}  // namespace
