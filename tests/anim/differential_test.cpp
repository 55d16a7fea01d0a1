// The run cycle against the plain transliteration: the same seed on the
// same canvas must give the same canvas, word for word, and the same run
// state, variable for variable and record for record. Every way of drawing a
// stroke is held to it: the points listed and blended by each listing of the
// build (AVX2 and SSE2, or plain C++ and NEON or SIMD128),
// the weight-0 points skipped on an all-opaque canvas or visited (the flag
// taken away), and a canvas with translucent words, which the stroke makes
// opaque.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "animtesting.h"
#include "headlessrun.h"
#include "plainrun.h"
#include "runstatecompare.h"
#include "strokepoints.h"

namespace {

enum CANVASKIND {
    OPAQUEWORDS,       // the white of the run's start: weight-0 points skipped
    FLAGTAKENAWAY,     // the same words, the canvas no longer counting on them
    TRANSLUCENTWORDS,  // every third pixel translucent after the start
};

struct DIFFCASE {
    double SEED;
    int32_t W, H;
    int64_t STEPS;
    int32_t STARTITERATION;  // where the first cycle is put before running; 0: its start
    int32_t LISTING = BESTPOINTLISTING();
    CANVASKIND KIND = OPAQUEWORDS;
};

std::ostream& operator<<(std::ostream& OUT, const DIFFCASE& CASE) {
    const char* const KINDS[] = {"opaque canvas", "flag taken away", "translucent words"};
    return OUT << "seed " << CASE.SEED << ", " << CASE.W << "x" << CASE.H << ", " << CASE.STEPS << " steps from "
               << CASE.STARTITERATION << ", " << POINTLISTINGNAME(CASE.LISTING) << ", "
               << KINDS[CASE.KIND];
}

// A word with a top byte below 0xFF, different from pixel to pixel.
uint32_t TRANSLUCENTWORD(int32_t I, int32_t J) {
    const uint32_t MIX = static_cast<uint32_t>(I) * 2654435761u + static_cast<uint32_t>(J) * 40503u;
    return (MIX % 0xFFu) << 24 | (MIX >> 8 & 0xFFFFFFu);
}

// The canvas as CASE wants it once the run has started, the same for both
// sides.
void PREPARECANVAS(const DIFFCASE& CASE) {
    if (CASE.KIND == FLAGTAKENAWAY) SETCANVASOPAQUE(0);
    if (CASE.KIND != TRANSLUCENTWORDS) return;
    for (int32_t J = 0; J < CASE.H; ++J) {
        for (int32_t I = (J % 3); I < CASE.W; I += 3) {
            SETPIXEL(static_cast<float>(I), static_cast<float>(J), TRANSLUCENTWORD(I, J));
        }
    }
}

std::vector<uint32_t> CANVASWORDS() {
    const size_t WORDS = static_cast<size_t>(CANVAS.WIDTH) * static_cast<size_t>(CANVAS.HEIGHT);
    std::vector<uint32_t> COPY(WORDS);
    std::memcpy(COPY.data(), CANVASVIEW(), WORDS * 4);
    return COPY;
}

// Runs one side from the process-start state on a black canvas; returns the
// passes made and leaves the canvas as that side drew it.
int32_t RUNSIDE(RUNSTATE& STATE, const DIFFCASE& CASE, bool PLAIN) {
    FILLBOX(0, 0, static_cast<float>(CASE.W), static_cast<float>(CASE.H), OPAQUEBLACK);
    STARTEITHERSIDE(STATE, CASE.SEED, PLAIN);
    PREPARECANVAS(CASE);
    EXPECT_EQ(CANVASOPAQUE(), CASE.KIND == OPAQUEWORDS ? -1 : 0);
    STATE.ITERATION = CASE.STARTITERATION;
    return PLAIN ? PLAINRUNSTEPS(STATE, CASE.STEPS) : RUNSTEPS(STATE, CASE.STEPS);
}

class Differential : public ::testing::TestWithParam<DIFFCASE> {};

TEST_P(Differential, RunCycleMatchesThePlainTransliteration) {
    const DIFFCASE& CASE = GetParam();
    if (CASE.STEPS > 1000000) {
#ifndef NDEBUG
        GTEST_SKIP() << "a full cycle runs in the optimised builds only";
#endif
    }
    if (CHOOSEPOINTLISTING(CASE.LISTING) != 0) GTEST_SKIP() << "the processor cannot run this listing";
    if (CANVAS.WIDTH != CASE.W || CANVAS.HEIGHT != CASE.H) {
        ASSERT_EQ(OPENCANVAS(CASE.W, CASE.H), 0);
    }
    static RUNSTATE PLAINSTATE{}, FASTSTATE{};

    const int32_t PLAINPASSES = RUNSIDE(PLAINSTATE, CASE, true);
    const std::vector<uint32_t> PLAINCANVAS = CANVASWORDS();
    const int32_t FASTPASSES = RUNSIDE(FASTSTATE, CASE, false);
    const std::vector<uint32_t> FASTCANVAS = CANVASWORDS();
    // An opaque canvas stayed so all along: the weight-0 points were skipped.
    EXPECT_EQ(CANVASOPAQUE(), CASE.KIND == OPAQUEWORDS ? -1 : 0);
    CHOOSEPOINTLISTING(BESTPOINTLISTING());

    EXPECT_EQ(FASTPASSES, PLAINPASSES);
    EXPECT_EQ(RUNSTATEDIFFERENCE(FASTSTATE, PLAINSTATE), "");
    size_t FIRSTDIFFERENT = 0;
    while (FIRSTDIFFERENT < PLAINCANVAS.size() && PLAINCANVAS[FIRSTDIFFERENT] == FASTCANVAS[FIRSTDIFFERENT])
        ++FIRSTDIFFERENT;
    EXPECT_EQ(FIRSTDIFFERENT, PLAINCANVAS.size()) << "first different word";
    // The run really drew something and really used the ring.
    EXPECT_NE(FASTSTATE.NEXTONE + FASTSTATE.THISONE, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SeedsAndSizes, Differential,
    ::testing::Values(DIFFCASE{12345, 1, 1, 20000, 0}, DIFFCASE{7, 7, 5, 20000, 0}, DIFFCASE{1, 64, 48, 40000, 0},
                      DIFFCASE{99, 64, 48, 40000, 0}, DIFFCASE{2024, 333, 217, 40000, 0},
                      DIFFCASE{12345, 800, 600, 30000, 0}, DIFFCASE{-3.7, 800, 600, 30000, 0},
                      // Across the end of a cycle: pass, new cycle, ring kept.
                      DIFFCASE{5, 333, 217, 6000, CYCLELASTITERATION - 3000},
                      DIFFCASE{6, 7, 5, 6000, CYCLELASTITERATION - 3000},
                      // Whole cycles on a tiny canvas, into the third.
                      DIFFCASE{77, 7, 5, 2 * (CYCLELASTITERATION + 1) + 2000, 0}));

// Each listing with each kind of canvas, on a few of the cases above.
std::vector<DIFFCASE> EVERYPATH() {
    const DIFFCASE BASES[] = {DIFFCASE{2024, 333, 217, 40000, 0}, DIFFCASE{12345, 800, 600, 30000, 0},
                              DIFFCASE{6, 7, 5, 6000, CYCLELASTITERATION - 3000}};
    std::vector<DIFFCASE> CASES;
    for (const DIFFCASE& BASE : BASES) {
        for (int32_t LISTING : BUILTPOINTLISTINGS) {
            for (CANVASKIND KIND : {OPAQUEWORDS, FLAGTAKENAWAY, TRANSLUCENTWORDS}) {
                DIFFCASE CASE = BASE;
                CASE.LISTING = LISTING;
                CASE.KIND = KIND;
                CASES.push_back(CASE);
            }
        }
    }
    return CASES;
}

INSTANTIATE_TEST_SUITE_P(StrokePaths, Differential, ::testing::ValuesIn(EVERYPATH()));

}  // namespace
