// The run cycle with its quit flag. RUNCYCLE ends the process, so each case
// runs it in a child process (a death test); an end hook reports what the
// canvas and the run state hold at the end, and the test matches that
// report.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "animtesting.h"
#include "programend.h"

namespace {

constexpr int32_t W = 64;
constexpr int32_t H = 48;
constexpr int32_t QUIT = -1;

RUNSTATE* ENDSTATE = nullptr;

int32_t COUNTPIXELS(uint32_t WORD) {
    int32_t COUNT = 0;
    for (int32_t J = 0; J < CANVAS.HEIGHT; ++J)
        for (int32_t I = 0; I < CANVAS.WIDTH; ++I) COUNT += READPIXELAT(I, J) == WORD ? 1 : 0;
    return COUNT;
}

// The end hook: one line on standard error about the end state.
void REPORTEND() {
    const RUNSTATE& STATE = *ENDSTATE;
    const int32_t WHITE = COUNTPIXELS(OPAQUEWHITE) == W * H ? 1 : 0;
    const int32_t DOT = GETPIXEL(static_cast<float>(STATE.SEED[0].X), static_cast<float>(STATE.SEED[0].Y)) ==
                                static_cast<int32_t>(OPAQUEBLACK)
                            ? 1
                            : 0;
    std::fprintf(stderr, "[end white=%d step=%s dot=%d]\n", WHITE,
                 STATE.ITERATION == 0 ? "none" : (STATE.ITERATION <= CYCLELASTITERATION ? "within" : "last"), DOT);
}

// Sets the flag to -1 once the canvas holds MINIMUM spine pixels or more.
void QUITAFTERBLACK(std::atomic<int32_t>* FLAG, int32_t MINIMUM) {
    while (COUNTPIXELS(OPAQUEBLACK) < MINIMUM) std::this_thread::yield();
    FLAG->store(QUIT);
}

[[noreturn]] void RUNWITHFLAG(int32_t START, int32_t BLACKBEFOREQUIT) {
    static std::atomic<int32_t> FLAG{0};
    FLAG.store(START);
    RUNSTATE& STATE = ZEROSTATE();
    ENDSTATE = &STATE;
    OPENCANVAS(W, H);  // opaque black until the run's white fill
    // The watcher counts spines, so it must start on a canvas without any.
    if (BLACKBEFOREQUIT > 0) FILLBOX(0, 0, W, H, OPAQUEWHITE);
    SETENDHOOK(REPORTEND);
    SEEDRANDOM(31);
    if (BLACKBEFOREQUIT > 0) std::thread(QUITAFTERBLACK, &FLAG, BLACKBEFOREQUIT).detach();
    RUNCYCLE(STATE, FLAG);
}

class RunCycle : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(RunCycle, QuitBeforeTheFirstCycleLeavesTheCanvasWhiteAndExitsWithZero) {
    EXPECT_EXIT(RUNWITHFLAG(QUIT, 0), ::testing::ExitedWithCode(0), "\\[end white=1 step=none dot=0\\]");
}

// The step in which the flag is seen is finished, spine dot included, and
// the process ends at once: no rest, no pass, the cycle cut short.
TEST_F(RunCycle, QuitDuringACycleFinishesTheStepAndSkipsRestAndPass) {
    EXPECT_EXIT(RUNWITHFLAG(0, 100), ::testing::ExitedWithCode(0), "\\[end white=0 step=within dot=1\\]");
}

// The flag means quit only when it reads exactly -1: with any other value
// the run goes on until the spines pile up, and ends only when -1 comes.
TEST_F(RunCycle, FlagValuesOtherThanMinusOneHaveNoEffect) {
    for (const int32_t VALUE : {1, -2, INT32_MAX, INT32_MIN}) {
        EXPECT_EXIT(RUNWITHFLAG(VALUE, 100), ::testing::ExitedWithCode(0), "\\[end white=0 step=within dot=1\\]")
            << "flag " << VALUE;
    }
}

TEST(CyclePass, LeavesEveryPixelWhiteAndVisitsOnePastEachEdge) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEBLACK));
    SEEDRANDOM(8);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    for (int32_t K = 0; K < 3000; ++K) RUNSTEP(STATE);
    ASSERT_LT(COUNTPIXELS(OPAQUEWHITE), W * H);
    const PARTICLE KEPT = STATE.SEED[0];
    PASSCYCLEEND(STATE);
    EXPECT_EQ(COUNTPIXELS(OPAQUEWHITE), W * H);
    EXPECT_EQ(STATE.X, W + 1);
    EXPECT_EQ(STATE.Y, H + 1);
    EXPECT_EQ(STATE.ITERATION, 3000);
    EXPECT_EQ(STATE.SEED[0].X, KEPT.X);
}

TEST(CycleStart, ResetsTheRingIndicesAndSeedsWithNineDraws) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, 640, 480, OPAQUEWHITE));
    STATE.NEXTONE = 17;
    STATE.THISONE = 3;
    STATE.ITERATION = 5;
    const std::vector<double> U = DRAWSAFTER(12345, 10);
    STARTCYCLE(STATE);
    const PARTICLE& P = STATE.SEED[0];
    EXPECT_EQ(STATE.NEXTONE, 0);
    EXPECT_EQ(STATE.THISONE, 0);
    EXPECT_EQ(STATE.ITERATION, 0);
    EXPECT_EQ(P.X, U[0] * 640);
    EXPECT_EQ(P.Y, U[1] * 480);
    EXPECT_EQ(P.A, U[2] * 6.283185306);
    EXPECT_EQ(P.AV, U[3] * 0.001 + (-0.0005));
    EXPECT_EQ(P.R, static_cast<int32_t>(std::floor(U[4] * 255)));
    EXPECT_EQ(P.G, static_cast<int32_t>(std::floor(U[5] * 255)));
    EXPECT_EQ(P.B, static_cast<int32_t>(std::floor(U[6] * 255)));
    EXPECT_EQ(P.V, 0.1);
    EXPECT_EQ(P.S, std::floor(U[7] * 400));
    EXPECT_EQ(P.ISANGULAR, static_cast<int32_t>(std::floor(U[8] * 2)));
    EXPECT_EQ(RANDOMUNIT(), U[9]);
}

}  // namespace
