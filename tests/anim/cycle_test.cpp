// The run cycle with its quit flag. RUNCYCLE ends the process, so each case
// runs it in a child process (a death test); an end hook reports what the
// canvas and the run state hold at the end, and the test matches that
// report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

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

// The end of a whole cycle, watched from a second thread on a small canvas.
// While the ribbons are drawn the canvas changes from one look to the next;
// in the rest it stands still. Once it has stood still for a second the
// watcher raises the quit flag, which must take effect only after the rest
// and the white pass.
constexpr int32_t RESTW = 16;
constexpr int32_t RESTH = 12;
using STEADY = std::chrono::steady_clock;

std::atomic<int64_t> BEFORERESTNS{0};  // a look taken before the rest began
std::atomic<int32_t> RESTPICTURE{0};   // -1: the canvas in the rest was not all white

int64_t NOWNS() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(STEADY::now().time_since_epoch()).count();
}

void LOOKAT(std::vector<uint32_t>& WORDS) {
    for (int32_t J = 0; J < RESTH; ++J)
        for (int32_t I = 0; I < RESTW; ++I) WORDS[static_cast<size_t>(J * RESTW + I)] = READPIXELAT(I, J);
}

// A look that differs from the next one began before the rest did, since
// nothing changes from the start of the rest on: its start time is a lower
// bound for the start of the rest.
void QUITINTHEREST(std::atomic<int32_t>* FLAG) {
    std::vector<uint32_t> PREVIOUS(RESTW * RESTH), CURRENT(RESTW * RESTH);
    int64_t PREVIOUSSTART = NOWNS();
    LOOKAT(PREVIOUS);
    int64_t STILLSINCE = PREVIOUSSTART;
    // Without a rest the canvas never stands still: the flag then comes
    // within a cycle, which the end report shows.
    const int64_t GIVEUP = NOWNS() + 120'000'000'000LL;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int64_t START = NOWNS();
        LOOKAT(CURRENT);
        if (CURRENT != PREVIOUS) {
            BEFORERESTNS.store(PREVIOUSSTART);
            STILLSINCE = START;
            PREVIOUS.swap(CURRENT);
        } else if (START - STILLSINCE >= 1'000'000'000LL) {
            for (const uint32_t WORD : CURRENT) {
                if (WORD != OPAQUEWHITE) RESTPICTURE.store(-1);
            }
            break;
        }
        PREVIOUSSTART = START;
        if (START > GIVEUP) break;
    }
    FLAG->store(QUIT);
}

// The end hook of the rest case: the canvas at the end, the step, whether
// the rest showed a picture, and whether the end came 2 s or more after the
// rest began (measured loosely: 1.9 s).
void REPORTRESTEND() {
    const RUNSTATE& STATE = *ENDSTATE;
    int32_t WHITE = 1;
    for (int32_t J = 0; J < RESTH; ++J)
        for (int32_t I = 0; I < RESTW; ++I) WHITE = READPIXELAT(I, J) == OPAQUEWHITE ? WHITE : 0;
    const int64_t RESTNS = NOWNS() - BEFORERESTNS.load();
    std::fprintf(stderr, "[end white=%d step=%s picture=%s rest=%s] after %.3f s\n", WHITE,
                 STATE.ITERATION <= CYCLELASTITERATION ? "within" : "last",
                 RESTPICTURE.load() != 0 ? "drawn" : "white", RESTNS >= 1'900'000'000LL ? "long" : "short",
                 static_cast<double>(RESTNS) / 1e9);
}

[[noreturn]] void RUNTOTHEREST() {
    static std::atomic<int32_t> FLAG{0};
    RUNSTATE& STATE = ZEROSTATE();
    ENDSTATE = &STATE;
    OPENCANVAS(RESTW, RESTH);
    SETENDHOOK(REPORTRESTEND);
    SEEDRANDOM(31);
    std::thread(QUITINTHEREST, &FLAG).detach();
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

// A whole cycle, then the rest of two seconds and the pass that leaves
// every pixel white; a quit during the rest takes effect only after both.
TEST_F(RunCycle, WholeCycleEndsWithTheRestAndTheWhitePassBeforeAQuit) {
    EXPECT_EXIT(RUNTOTHEREST(), ::testing::ExitedWithCode(0),
                "\\[end white=1 step=last picture=drawn rest=long\\]");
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
