// velmora-presenterbench: what velmora's presenter costs at 1920x1080.
//
// Needs an X display with a 1920x1080 (or larger) TrueColor screen; the
// test command runs it on a private Xvfb. It makes velmora's own window at
// 1920x1080 and prints:
//   - the cost of one frame (put, round trip), the presenter alone: with
//     MIT-SHM straight from the shared canvas (velmora's way at the
//     canvas's size), with MIT-SHM from a copy (its way when scaling), and
//     with a copy and plain XPutImage (its way without MIT-SHM);
//   - the animation's steps per second without any presenter (what
//     velmora-render does) and while a thread presents the canvas every
//     17 ms (PRESENTFRAME, the presenter's own frame, at its own pace),
//     with the cost per frame meanwhile. Two whole cycles from seed 12345
//     run in slices of 50,000 steps that take turns without and with
//     presenting, so that both meet the same pictures and the same moments
//     of the machine's load.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "canvas.h"
#include "clock.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "hackoptions.h"
#include "headlessrun.h"
#include "programend.h"
#include "random.h"
#include "runcycle.h"
#include "screenhack.h"
#include "thread.h"

namespace {

constexpr int32_t WIDTH = 1920;
constexpr int32_t HEIGHT = 1080;
constexpr double SEEDVALUE = 12345;
constexpr int64_t CYCLESTEPS = CYCLELASTITERATION + 1;
constexpr int32_t FRAMES = 200;
constexpr int32_t ROUNDS = 2;
constexpr int64_t SLICESTEPS = 50000;
constexpr std::chrono::milliseconds PRESENTINTERVAL{17};

using CLOCK = std::chrono::steady_clock;

double SECONDSSINCE(CLOCK::time_point START) { return std::chrono::duration<double>(CLOCK::now() - START).count(); }

// Milliseconds per frame of the presenter alone, on a still canvas.
double TIMEFRAMES() {
    NAMELOCATION("Velmora", "");
    PRESENTFRAME();
    const CLOCK::time_point START = CLOCK::now();
    for (int32_t K = 0; K < FRAMES; ++K) PRESENTFRAME();
    return SECONDSSINCE(START) * 1000.0 / FRAMES;
}

// -1 while the presenting thread is to present; it never ends.
std::atomic<int32_t> PRESENTING{0};

// The presenter's pace and frame, without its event handling, which
// nothing needs here, and with a pause, which the real presenter has not.
void PRESENTLOOP(void* USERDATA) {
    NAMELOCATION("Velmora", "");
    static_cast<void>(USERDATA);
    CLOCK::time_point DUE = CLOCK::now();
    for (;;) {
        if (PRESENTING.load() != 0) PRESENTFRAME();
        DUE += PRESENTINTERVAL;
        std::this_thread::sleep_until(DUE);
    }
}

struct SPLIT {
    double SECONDSALONE;
    double SECONDSPRESENTED;
    int64_t STEPSALONE;
    int64_t STEPSPRESENTED;
};

// Whole cycles from the seed in slices that take turns without and with
// presenting, so that both meet the same pictures and the same moments of
// the machine's load. FIRST says which turn each cycle starts with.
void TIMESLICES(SPLIT& TIMES, int32_t FIRST) {
    NAMELOCATION("Velmora", "");
    static RUNSTATE STATE;
    STATE = RUNSTATE{};
    SEEDRANDOM(SEEDVALUE);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    int32_t TURN = FIRST;
    for (int64_t DONE = 0; DONE < CYCLESTEPS; DONE += SLICESTEPS, TURN = -1 - TURN) {
        const int64_t COUNT = CYCLESTEPS - DONE < SLICESTEPS ? CYCLESTEPS - DONE : SLICESTEPS;
        PRESENTING.store(TURN);
        const CLOCK::time_point START = CLOCK::now();
        RUNSTEPS(STATE, COUNT);
        const double SECONDS = SECONDSSINCE(START);
        if (TURN != 0) {
            TIMES.SECONDSPRESENTED += SECONDS;
            TIMES.STEPSPRESENTED += COUNT;
        } else {
            TIMES.SECONDSALONE += SECONDS;
            TIMES.STEPSALONE += COUNT;
        }
    }
    PRESENTING.store(0);
}

}  // namespace

int main() {
    NAMELOCATION("Velmora", "");
    INSTALLSTOPSIGNALS();
    INSTALLXERRORHANDLERS();
    HACKINFO.DISPLAY = XOpenDisplay(nullptr);
    if (HACKINFO.DISPLAY == nullptr) FAILHACK(1, "velmora-presenterbench needs an X display");
    OPENHACKWINDOW(DRAWOWNWINDOW, 0, "", WIDTH, HEIGHT, VISUALDEFAULT, 0);
    HACKINFO.HASSHM = QUERYSHM();
    MAKEHACKCANVAS();
    XSync(HACKINFO.DISPLAY, False);

    std::printf("velmora-presenterbench: %dx%d, one frame (put, round trip), presenter alone:\n", WIDTH, HEIGHT);
    XImage* SHARED = HACKINFO.CANVASIMAGE;
    if (SHARED != nullptr) {
        std::printf("  MIT-SHM straight from the shared canvas: %.2f ms a frame\n", TIMEFRAMES());
    } else {
        std::printf("  no shared canvas here (no MIT-SHM, or another pixel layout)\n");
    }
    // Without the shared canvas PRESENTFRAME copies into a frame of its own.
    HACKINFO.CANVASIMAGE = nullptr;
    MAKEFRAME(WIDTH, HEIGHT);
    if (HACKINFO.FRAMEINSHM != 0) std::printf("  MIT-SHM from a copy:                     %.2f ms a frame\n", TIMEFRAMES());
    const int32_t HASSHM = HACKINFO.HASSHM;
    HACKINFO.HASSHM = 0;
    MAKEFRAME(WIDTH, HEIGHT);
    std::printf("  a copy and plain XPutImage:              %.2f ms a frame\n", TIMEFRAMES());
    HACKINFO.HASSHM = HASSHM;
    HACKINFO.CANVASIMAGE = SHARED;
    MAKEFRAME(WIDTH, HEIGHT);

    HACKINFO.FRAMESPRESENTED.store(0);
    HACKINFO.PRESENTNANOS.store(0);
    if (STARTTHREAD(PRESENTLOOP, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the presenting thread");
    SPLIT TIMES{};
    for (int32_t K = 0; K < ROUNDS; ++K) TIMESLICES(TIMES, K % 2 == 0 ? 0 : -1);
    const double ALONE = static_cast<double>(TIMES.STEPSALONE) / TIMES.SECONDSALONE;
    const double PRESENTED = static_cast<double>(TIMES.STEPSPRESENTED) / TIMES.SECONDSPRESENTED;
    const int64_t FRAMESSHOWN = HACKINFO.FRAMESPRESENTED.load();
    const double FRAMEMS = FRAMESSHOWN > 0 ? HACKINFO.PRESENTNANOS.load() / 1e6 / static_cast<double>(FRAMESSHOWN) : 0;

    std::printf("%d cycles (%lld steps each) from seed %.0f, in slices of %lld steps taking turns:\n", ROUNDS,
                static_cast<long long>(CYCLESTEPS), SEEDVALUE, static_cast<long long>(SLICESTEPS));
    std::printf("  without presenter (as velmora-render): %.0f steps/s\n", ALONE);
    std::printf("  with the presenter every 17 ms (%s): %.0f steps/s, %.1f %% slower\n",
                SHARED != nullptr ? "shared canvas" : HACKINFO.FRAMEINSHM != 0 ? "MIT-SHM copy" : "XPutImage",
                PRESENTED, (1.0 - PRESENTED / ALONE) * 100.0);
    std::printf("  presenter meanwhile: %lld frames, %.2f ms a frame\n", static_cast<long long>(FRAMESSHOWN), FRAMEMS);
    std::fflush(stdout);
    ENDPROGRAM(0);
}
