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
#include "pacing.h"

namespace {

constexpr int32_t W = 200;
constexpr int32_t H = 150;
constexpr int32_t TILE = DIRTYTILESIZE;

std::vector<uint32_t> CANVASWORDS() {
    std::vector<uint32_t> COPY(static_cast<size_t>(CANVAS.WIDTH) * CANVAS.HEIGHT);
    std::memcpy(COPY.data(), CANVASVIEW(), COPY.size() * 4);
    return COPY;
}

struct FRAMECHANGES {
    int64_t CHANGED;  // words that differ from before the frame
    int64_t MISSED;   // of those, the ones in no rectangle of the frame
};

// The words that changed between BEFORE and the canvas now, and those of
// them that lie in no rectangle the frame marked; lists DIRTY's rectangles
// (which clears it).
FRAMECHANGES CHANGESOFFRAME(const std::vector<uint32_t>& BEFORE, DIRTYTILES& DIRTY) {
    const int32_t CW = CANVAS.WIDTH;
    const int32_t CH = CANVAS.HEIGHT;
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(DIRTY)));
    const int32_t COUNT = LISTDIRTYRECTS(DIRTY, RECTS.data());
    std::vector<uint8_t> COVERED(BEFORE.size(), 0);
    for (int32_t K = 0; K < COUNT; ++K) {
        const DIRTYRECT& R = RECTS[static_cast<size_t>(K)];
        EXPECT_TRUE(R.X >= 0 && R.Y >= 0 && R.WIDTH > 0 && R.HEIGHT > 0 && R.X + R.WIDTH <= CW &&
                    R.Y + R.HEIGHT <= CH);
        for (int32_t Y = R.Y; Y < R.Y + R.HEIGHT; ++Y) {
            std::memset(COVERED.data() + static_cast<size_t>(Y) * CW + R.X, 1, static_cast<size_t>(R.WIDTH));
        }
    }
    const auto* AFTER = static_cast<const uint32_t*>(CANVASVIEW());
    FRAMECHANGES CHANGES{0, 0};
    for (size_t K = 0; K < BEFORE.size(); ++K) {
        if (AFTER[K] == BEFORE[K]) continue;
        ++CHANGES.CHANGED;
        if (COVERED[K] == 0) ++CHANGES.MISSED;
    }
    return CHANGES;
}

int64_t UNMARKEDCHANGES(const std::vector<uint32_t>& BEFORE, DIRTYTILES& DIRTY) {
    return CHANGESOFFRAME(BEFORE, DIRTY).MISSED;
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

// Frames diffed word by word: every word a frame changes lies in a tile it
// marked. A stroke marks only the points that blend with a weight above 0
// while every word is opaque, so the cases hold the canvases where more
// changes: words that are not opaque under the strokes' tails, a white pass
// over a picture, sides that are no multiple of the tile, a whole cycle.
struct MARKCASE {
    const char* NAME;
    int32_t W;
    int32_t H;
    double SEED;
    int32_t SPEED;
    int32_t FRAMES;
    int32_t JUMPTO;  // after the first frame the run is put at this step of the cycle; 0: not
    uint32_t FILL;   // after the first frame the whole canvas is filled with this; 0: not
};

std::ostream& operator<<(std::ostream& OUT, const MARKCASE& CASE) { return OUT << CASE.NAME; }

class FrameMarks : public ::testing::TestWithParam<MARKCASE> {};

TEST_P(FrameMarks, EveryChangedWordLiesInAMarkedTile) {
    const MARKCASE& CASE = GetParam();
    // A canvas of its own, in place of the one an earlier case left.
    if (CANVAS.WIDTH != 0) CLOSECANVAS();
    ASSERT_EQ(OPENCANVAS(CASE.W, CASE.H), 0);
    static RUNSTATE STATE{};
    STATE = RUNSTATE{};
    SEEDRANDOM(CASE.SEED);
    DIRTYTILES DIRTY{};
    ASSERT_EQ(OPENDIRTYTILES(DIRTY, CASE.W, CASE.H), 0);
    PACEDRUN RUN{CASE.SPEED, -1, PACEDWIPEFRAMES, 0, 0, 0, 0};
    FRAMECHANGES TOTAL{0, 0};
    int32_t WIPING = 0;
    for (int32_t K = 0; K < CASE.FRAMES; ++K) {
        const std::vector<uint32_t> BEFORE = CANVASWORDS();
        RUNFRAME(STATE, RUN, &DIRTY);
        const FRAMECHANGES FRAME = CHANGESOFFRAME(BEFORE, DIRTY);
        ASSERT_EQ(FRAME.MISSED, 0) << "frame " << K << " (phase " << RUN.PHASE << ", step " << STATE.ITERATION
                                   << ") changed words outside its tiles";
        TOTAL.CHANGED += FRAME.CHANGED;
        WIPING += RUN.PHASE == PACEWIPING ? 1 : 0;
        if (K == 0 && CASE.JUMPTO != 0) STATE.ITERATION = CASE.JUMPTO;
        if (K == 0 && CASE.FILL != 0) {
            FILLBOX(0, 0, static_cast<float>(CASE.W), static_cast<float>(CASE.H), CASE.FILL);
            // Nothing is marked for the fill: the frames after it are diffed
            // against the filled canvas.
        }
    }
    EXPECT_GT(TOTAL.CHANGED, int64_t{CASE.FRAMES}) << "the frames changed the canvas";
    EXPECT_GT(WIPING, 0) << "the frames went through a white pass";
    CLOSEDIRTYTILES(DIRTY);
    CLOSECANVAS();
}

// 1,000,001 steps of a cycle in frames of 600, the pass of 25 frames and
// the start of the next cycle.
constexpr int32_t CYCLEFRAMES = (CYCLELASTITERATION + 1 + DEFAULTSPEED - 1) / DEFAULTSPEED + PACEDWIPEFRAMES + 3;
// Near the end of a cycle 600 steps, the rest, the pass and the next cycle.
constexpr int32_t PASSFRAMES = 2 + PACEDWIPEFRAMES + 3;
constexpr int32_t PASSJUMP = CYCLELASTITERATION - DEFAULTSPEED;

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameMarks,
    ::testing::Values(
        MARKCASE{"a whole cycle at the default speed", 10 * TILE + 13, 7 * TILE + 5, 4242, DEFAULTSPEED, CYCLEFRAMES,
                 0, 0},
        MARKCASE{"translucent words under the strokes' tails", 5 * TILE, 4 * TILE, 77, DEFAULTSPEED, PASSFRAMES + 20,
                 PASSJUMP - 20 * DEFAULTSPEED, 0x40806040u},
        MARKCASE{"a white pass over a canvas that is not white", 3 * TILE, 2 * TILE, 9, DEFAULTSPEED, PASSFRAMES,
                 PASSJUMP, 0xFF336699u},
        MARKCASE{"sides that are no multiple of the tile", 3 * TILE + 1, TILE - 3, 12345, 37, PASSFRAMES + 200,
                 CYCLELASTITERATION - 200 * 37, 0xFF204060u},
        MARKCASE{"one step a frame", TILE + TILE / 2, 2 * TILE + 7, 31, 1, PASSFRAMES + 400, CYCLELASTITERATION - 400,
                 0}),
    [](const ::testing::TestParamInfo<MARKCASE>& INFO) {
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

// The frames at a cycle's end in the run of a host's speed: the phase
// after each frame and the interval that follows it. Exactly one interval
// carries the linger, the one after the frame that finished the cycle; the
// white pass is one frame flat out, the paced count otherwise.
struct SEQUENCERUN {
    int32_t PHASE;   // the phase after each frame of the run
    int32_t FRAMES;  // frames in a row with it
    int64_t INTERVAL;
};

struct SEQUENCECASE {
    const char* NAME;
    int32_t SPEED;
    int32_t STEPSLEFT;  // steps of the cycle left after the first frame
    std::vector<SEQUENCERUN> FRAMES;
    int64_t STEPS;      // all frames together
};

TEST(PacedRun, TheFramesAtACyclesEndRestOnceAndWipeInTheirCount) {
    constexpr int64_t DELAY = 20000;
    constexpr int32_t LINGER = 3;
    constexpr int64_t RESTED = DELAY + LINGER * int64_t{1000000};
    const SEQUENCECASE CASES[] = {
        {"flat out", 0, UNPACEDSLICE + 500,
         {{PACEDRAWING, 1, DELAY}, {PACERESTING, 1, RESTED}, {PACEDRAWING, 3, DELAY}},
         UNPACEDSLICE + UNPACEDSLICE + 500 + 2 * UNPACEDSLICE},
        {"five steps a frame", 5, 12,
         {{PACEDRAWING, 2, DELAY},
          {PACERESTING, 1, RESTED},
          {PACEWIPING, PACEDWIPEFRAMES - 1, DELAY},
          {PACEDRAWING, 3, DELAY}},
         5 + 12 + 2 * 5},
    };
    if (CANVAS.WIDTH != W || CANVAS.HEIGHT != H) {
        ASSERT_EQ(OPENCANVAS(W, H), 0);
    }
    for (const SEQUENCECASE& CASE : CASES) {
        static RUNSTATE STATE{};
        STATE = RUNSTATE{};
        SEEDRANDOM(17);
        PACEDRUN RUN = PACEDRUNFOR(CASE.SPEED, -1);
        RUNFRAME(STATE, RUN, nullptr);
        STATE.ITERATION = CYCLELASTITERATION + 1 - CASE.STEPSLEFT;
        int32_t FRAME = 0;
        int32_t LINGERS = 0;
        for (const SEQUENCERUN& EXPECTED : CASE.FRAMES) {
            for (int32_t K = 0; K < EXPECTED.FRAMES; ++K, ++FRAME) {
                RUNFRAME(STATE, RUN, nullptr);
                const int64_t INTERVAL = FRAMEINTERVAL(RUN, DELAY, LINGER);
                LINGERS += INTERVAL > DELAY ? 1 : 0;
                EXPECT_EQ(RUN.PHASE, EXPECTED.PHASE) << CASE.NAME << ", frame " << FRAME;
                EXPECT_EQ(INTERVAL, EXPECTED.INTERVAL) << CASE.NAME << ", frame " << FRAME;
            }
        }
        EXPECT_EQ(LINGERS, 1) << CASE.NAME;
        EXPECT_EQ(RUN.STEPSDONE, CASE.STEPS) << CASE.NAME;
    }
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

// A wait sleeps whole milliseconds, rounded up, and never a sleep of
// nothing until it is due.
TEST(PacedRun, AWaitSleepsWholeMillisecondsUntilItIsDue) {
    const struct {
        int64_t LEFT;
        int32_t MS;
    } CASES[] = {{-5000, 0}, {0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {9500, 10}, {10001, 10}, {2000000, 10}};
    for (const auto& CASE : CASES) EXPECT_EQ(WAITSLICEMS(CASE.LEFT, 10), CASE.MS) << CASE.LEFT << " us left";
}

TEST(DirtyTiles, StrokesOffTheCanvasMarkNothingAndEdgesAreCut) {
    // Three columns of tiles, the last two pixels wide; two rows, the
    // lower six pixels high.
    constexpr int32_t CW = 2 * TILE + 2;
    constexpr int32_t CH = TILE + 6;
    DIRTYTILES DIRTY{};
    ASSERT_EQ(OPENDIRTYTILES(DIRTY, CW, CH), 0);
    EXPECT_EQ(DIRTY.COLUMNS, 3);
    EXPECT_EQ(DIRTY.ROWS, 2);
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(DIRTY)));
    MARKSTROKE(DIRTY, -200.0, -200.0, 3.9, 100);
    MARKSTROKE(DIRTY, CW + 300.0, 20.0, 0.0, 300);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 0);
    // A stroke along the bottom row, from beyond the left edge to beyond
    // the right: both tile rows are within its reach, the lower one cut to
    // the canvas.
    MARKSTROKE(DIRTY, -50.0, CH - 1, 0.0, CW + 100);
    ASSERT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 2);
    EXPECT_EQ(RECTS[0].Y, 0);
    EXPECT_EQ(RECTS[0].HEIGHT, TILE);
    EXPECT_EQ(RECTS[1].X, 0);
    EXPECT_EQ(RECTS[1].Y, TILE);
    EXPECT_EQ(RECTS[1].WIDTH, CW);
    EXPECT_EQ(RECTS[1].HEIGHT, 6);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 0) << "listing clears the grid";
    MARKALLTILES(DIRTY);
    EXPECT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 2);
    // A short stroke in the middle of the second column marks that tile
    // alone.
    MARKSTROKE(DIRTY, TILE + TILE / 2, TILE / 2, 0.0, 0);
    ASSERT_EQ(LISTDIRTYRECTS(DIRTY, RECTS.data()), 1);
    EXPECT_TRUE(RECTS[0].X == TILE && RECTS[0].Y == 0 && RECTS[0].WIDTH == TILE && RECTS[0].HEIGHT == TILE);
    delete[] DIRTY.MARKS;
}

// Tiles handed from a drawing thread to a presenting one: what was passed
// is taken once, merged with what the taker held, and nothing is passed
// twice; a grid with nothing marked passes nothing.
TEST(DirtyTiles, PassedTilesAreTakenOnce) {
    // Three rows of tiles, the last two pixels high.
    constexpr int32_t CW = 3 * TILE + 8;
    constexpr int32_t CH = 2 * TILE + 2;
    DIRTYTILES DRAWN{}, TAKEN{};
    ASSERT_EQ(OPENDIRTYTILES(DRAWN, CW, CH), 0);
    ASSERT_EQ(OPENDIRTYTILES(TAKEN, CW, CH), 0);
    std::vector<uint8_t> SHARED(static_cast<size_t>(DRAWN.COLUMNS * DRAWN.ROWS), 0);
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(TAKEN)));
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), 0);
    MARKROWS(DRAWN, 0, 10);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), -1);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), 0) << "passing clears the drawing side's grid";
    MARKROWS(DRAWN, CH - 1, CH - 1);
    EXPECT_EQ(PASSDIRTYTILES(DRAWN, SHARED.data()), -1);
    TAKEDIRTYTILES(SHARED.data(), TAKEN);
    ASSERT_EQ(LISTDIRTYRECTS(TAKEN, RECTS.data()), 2);
    EXPECT_EQ(RECTS[0].Y, 0);
    EXPECT_EQ(RECTS[0].WIDTH, CW);
    EXPECT_EQ(RECTS[1].Y, 2 * TILE);
    EXPECT_EQ(RECTS[1].HEIGHT, 2);
    TAKEDIRTYTILES(SHARED.data(), TAKEN);
    EXPECT_EQ(LISTDIRTYRECTS(TAKEN, RECTS.data()), 0) << "a tile is taken once";
    delete[] DRAWN.MARKS;
    delete[] TAKEN.MARKS;
}

}  // namespace
