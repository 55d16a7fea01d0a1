// The ring of logged states: logging every 800 steps, the eleven fresh
// particles, the trigger, respawns from records that this cycle never wrote,
// and the records kept across cycles.
#include <gtest/gtest.h>

#include <cmath>

#include "animtesting.h"
#include "headlessrun.h"
#include "recipes.h"
#include "ringlog.h"

namespace {

constexpr int32_t W = 64;
constexpr int32_t H = 48;

void EXPECTSAMEPARTICLE(const PARTICLE& P, const PARTICLE& Q, const char* WHAT) {
    EXPECT_EQ(P.X, Q.X) << WHAT;
    EXPECT_EQ(P.Y, Q.Y) << WHAT;
    EXPECT_EQ(P.A, Q.A) << WHAT;
    EXPECT_EQ(P.XV, Q.XV) << WHAT;
    EXPECT_EQ(P.YV, Q.YV) << WHAT;
    EXPECT_EQ(P.AV, Q.AV) << WHAT;
    EXPECT_EQ(P.R, Q.R) << WHAT;
    EXPECT_EQ(P.G, Q.G) << WHAT;
    EXPECT_EQ(P.B, Q.B) << WHAT;
    EXPECT_EQ(P.V, Q.V) << WHAT;
    EXPECT_EQ(P.ISANGULAR, Q.ISANGULAR) << WHAT;
    EXPECT_EQ(P.S, Q.S) << WHAT;
}

// A cycle started on a white canvas, then run to just before STEP.
RUNSTATE& CYCLEBEFORE(int32_t STEP, double SEED) {
    RUNSTATE& STATE = ZEROSTATE();
    EXPECT_TRUE(OPENFILLED(STATE, W, H, OPAQUEBLACK));
    SEEDRANDOM(SEED);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    STATE.ITERATION = STEP - 1;
    return STATE;
}

// Step 800 logs SEED(0) as it stood at the start of the step, its heading a
// quarter turn to the side that the step's first draw chooses.
TEST(Ring, EveryEighthHundredStepLogsTheRecordTurnedAQuarter) {
    for (const int32_t HALF : {0, 1}) {
        const double SEED = SEEDWITHFIRSTHALF(HALF, 100);
        RUNSTATE& STATE = CYCLEBEFORE(800, SEED);
        STATE.NEXTONE = 3999;
        STATE.THISONE = 0;
        const PARTICLE BEFORE = STATE.SEED[0];
        SEEDRANDOM(SEED);
        RUNSTEP(STATE);
        PARTICLE EXPECTED = BEFORE;
        EXPECTED.A = HALF != 0 ? QUARTERTURN + BEFORE.A : -QUARTERTURN + BEFORE.A;
        EXPECTSAMEPARTICLE(STATE.LOGPOS[3999], EXPECTED, HALF != 0 ? "turned +" : "turned -");
        EXPECT_EQ(STATE.NEXTONE, 0) << "3999 wraps to 0";
    }
}

TEST(Ring, StepsBetweenLoggingStepsLogNothing) {
    for (const int32_t STEP : {1, 799, 801, 1599}) {
        RUNSTATE& STATE = CYCLEBEFORE(STEP, 5);
        STATE.THISONE = 0;
        STATE.NEXTONE = 7;
        RUNSTEP(STATE);
        EXPECT_EQ(STATE.NEXTONE, 7) << "step " << STEP;
    }
}

// When the ring has run dry, eleven fresh records land in consecutive slots,
// wrapping after 3999; S, XV and YV of each slot stay as they were.
TEST(Ring, ElevenFreshRecordsWrapPastTheLastSlot) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    for (int32_t K = 0; K < LOGRECORDS; ++K) STATE.LOGPOS[K] = PARTICLE{-1, -1, -1, 0.5, 0.25, -1, -1, -1, -1, -1, -1, 77};
    STATE.ITERATION = 900;
    STATE.NEXTONE = 3995;
    STATE.THISONE = 3999;
    const std::vector<double> U = DRAWSAFTER(42, 11 * 8 + 1);
    RESEEDWHENDRY(STATE);

    EXPECT_EQ(STATE.NEXTONE, 6);
    EXPECT_EQ(STATE.II, 11);
    for (int32_t K = 0; K < 11; ++K) {
        const int32_t SLOT = (3995 + K) % RINGSLOTS;
        const double* D = &U[static_cast<size_t>(K) * 8];
        const PARTICLE& P = STATE.LOGPOS[SLOT];
        SCOPED_TRACE(::testing::Message() << "slot " << SLOT);
        EXPECT_EQ(P.X, std::floor(D[0] * W));
        EXPECT_EQ(P.Y, std::floor(D[1] * H));
        EXPECT_EQ(P.A, D[2] * 6.283185306);
        EXPECT_EQ(P.AV, D[3] * 0.001 + (-0.0005));
        EXPECT_EQ(P.R, static_cast<int32_t>(std::floor(D[4] * 255)));
        EXPECT_EQ(P.G, static_cast<int32_t>(std::floor(D[5] * 255)));
        EXPECT_EQ(P.B, static_cast<int32_t>(std::floor(D[6] * 255)));
        EXPECT_EQ(P.V, 0.1);
        EXPECT_EQ(P.ISANGULAR, static_cast<int32_t>(std::floor(D[7] * 2)));
        EXPECT_EQ(P.S, 77);
        EXPECT_EQ(P.XV, 0.5);
        EXPECT_EQ(P.YV, 0.25);
    }
    EXPECT_EQ(STATE.LOGPOS[6].S, 77);
    EXPECT_EQ(STATE.LOGPOS[6].X, -1);
    EXPECT_EQ(STATE.LOGPOS[3994].X, -1);
    EXPECT_EQ(STATE.LOGPOS[4000].X, -1) << "index 4000 is never written";
    EXPECT_EQ(RANDOMUNIT(), U[88]) << "eight draws a record";
}

TEST(Ring, TriggerNeedsBothConditions) {
    const struct {
        int32_t ITERATION, THISONE, NEXTONE, FIRES;
    } CASES[] = {
        {800, 5, 5, 0}, {801, 5, 5, -1}, {801, 6, 5, -1}, {801, 4, 5, 0}, {1, 0, 0, 0}, {5000, 0, 0, -1},
    };
    for (const auto& CASE : CASES) {
        RUNSTATE& STATE = ZEROSTATE();
        ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
        STATE.ITERATION = CASE.ITERATION;
        STATE.THISONE = CASE.THISONE;
        STATE.NEXTONE = CASE.NEXTONE;
        SEEDRANDOM(1);
        RESEEDWHENDRY(STATE);
        EXPECT_EQ(STATE.NEXTONE, CASE.FIRES != 0 ? CASE.NEXTONE + 11 : CASE.NEXTONE)
            << "step " << CASE.ITERATION << ", THISONE " << CASE.THISONE << ", NEXTONE " << CASE.NEXTONE;
    }
}

// A particle that dies in step 1 of the first cycle takes the all-zero
// record at LOGPOS(0): position (0, 0), heading 0, width 0 (10 after its
// first stroke). THISONE has then passed NEXTONE; no fresh particles come
// before step 801, and at step 801 eleven come.
TEST(Ring, EarlyDeathTakesAZeroRecordAndTheTriggerFiresAtStep801) {
    RUNSTATE& STATE = CYCLEBEFORE(1, 2024);
    PARTICLE& P = STATE.SEED[0];
    P.X = 0.05;
    P.Y = 20;
    P.A = 3.141592653589793;  // heading left, out over the edge
    P.ISANGULAR = 1;
    RUNSTEP(STATE);
    EXPECT_EQ(STATE.THISONE, 1);
    EXPECT_EQ(P.X, 0.0);
    EXPECT_EQ(P.Y, 0.0);
    EXPECT_EQ(P.A, 0.0);
    EXPECT_EQ(P.XV, 0.0);
    EXPECT_EQ(P.S, 10.0);
    EXPECT_GE(P.AV, 0.0);
    EXPECT_LT(P.AV, 0.0005);
    EXPECT_EQ(PIXELWORD(0, 0), OPAQUEBLACK) << "the new particle's spine dot";

    for (int32_t STEP = 2; STEP <= 800; ++STEP) {
        RUNSTEP(STATE);
        const int32_t LOGGED = STEP == 800 ? 1 : 0;
        ASSERT_EQ(STATE.NEXTONE, LOGGED) << "no fresh particles in step " << STEP;
    }
    ASSERT_GE(STATE.THISONE, STATE.NEXTONE);
    RUNSTEP(STATE);
    EXPECT_EQ(STATE.NEXTONE, 12) << "the logged record and eleven fresh ones";
}

// The pass and the next cycle's start leave the ring's records alone.
TEST(Ring, RecordsOutliveTheCycle) {
    RUNSTATE& STATE = CYCLEBEFORE(1, 99);
    for (int32_t K = 0; K < RINGSLOTS; ++K) STATE.LOGPOS[K].S = K + 0.5;
    RUNSTEPS(STATE, 1000);
    STATE.ITERATION = CYCLELASTITERATION;
    const int32_t PASSES = RUNSTEPS(STATE, 2);
    EXPECT_EQ(PASSES, 1);
    EXPECT_EQ(STATE.ITERATION, 1);
    // Slot 0 took the record logged at step 800; fresh records keep S.
    for (int32_t K = 1; K < RINGSLOTS; ++K) ASSERT_EQ(STATE.LOGPOS[K].S, K + 0.5) << "slot " << K;
    EXPECT_EQ(STATE.NEXTONE, 0);
    EXPECT_LE(STATE.THISONE, 1);
}

}  // namespace
