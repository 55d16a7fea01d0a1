// velmora-presenterbench: what velmora's presenter costs at 1920x1080.
//
// Needs an X display with a 1920x1080 (or larger) TrueColor screen; the
// test command runs it on a private Xvfb. It makes velmora's own window at
// 1920x1080 and prints:
//   - the cost of one frame (copy of the whole canvas, put, round trip),
//     with MIT-SHM and with plain XPutImage, the presenter alone;
//   - the animation's steps per second for one whole cycle from seed 12345
//     without any presenter (what velmora-render does), and for the same
//     cycle again while the presenter thread shows it every 17 ms, with the
//     presenter's own cost per frame during that run.
// Each run is made three times and the fastest counts; on a busy machine the
// figures vary by several per cent from run to run.
#include <chrono>
#include <cstdio>

#include "canvas.h"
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
constexpr int32_t RUNS = 3;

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

// Steps per second of one whole cycle from the seed, the same work each time.
double TIMECYCLE() {
    NAMELOCATION("Velmora", "");
    static RUNSTATE STATE;
    STATE = RUNSTATE{};
    SEEDRANDOM(SEEDVALUE);
    const CLOCK::time_point START = CLOCK::now();
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, CYCLESTEPS);
    return static_cast<double>(CYCLESTEPS) / SECONDSSINCE(START);
}

double FASTESTCYCLE() {
    double BEST = 0;
    for (int32_t K = 0; K < RUNS; ++K) {
        const double SPEED = TIMECYCLE();
        if (SPEED > BEST) BEST = SPEED;
    }
    return BEST;
}

}  // namespace

int main() {
    NAMELOCATION("Velmora", "");
    INSTALLSTOPSIGNALS();
    INSTALLXERRORHANDLERS();
    HACKINFO.DISPLAY = XOpenDisplay(nullptr);
    if (HACKINFO.DISPLAY == nullptr) FAILHACK(1, "velmora-presenterbench needs an X display");
    OPENHACKWINDOW(DRAWOWNWINDOW, 0, "", WIDTH, HEIGHT);
    if (OPENCANVAS(WIDTH, HEIGHT) != 0) FAILHACK(1, "no memory for the canvas");
    XSync(HACKINFO.DISPLAY, False);

    int MAJOR = 0, MINOR = 0;
    Bool PIXMAPS = False;
    HACKINFO.HASSHM = XShmQueryVersion(HACKINFO.DISPLAY, &MAJOR, &MINOR, &PIXMAPS) != False ? -1 : 0;
    MAKEFRAME(WIDTH, HEIGHT);
    if (HACKINFO.FRAME == nullptr) FAILHACK(1, "no frame");
    const int32_t SHM = HACKINFO.FRAMEINSHM;
    const double SHMMS = TIMEFRAMES();
    HACKINFO.HASSHM = 0;
    MAKEFRAME(WIDTH, HEIGHT);
    const double PLAINMS = TIMEFRAMES();
    HACKINFO.HASSHM = SHM;
    MAKEFRAME(WIDTH, HEIGHT);

    std::printf("velmora-presenterbench: %dx%d, one frame (copy, put, round trip), presenter alone:\n", WIDTH, HEIGHT);
    if (SHM != 0) {
        std::printf("  MIT-SHM XShmPutImage: %.2f ms a frame\n", SHMMS);
    } else {
        std::printf("  MIT-SHM not offered here\n");
    }
    std::printf("  plain XPutImage:      %.2f ms a frame\n", PLAINMS);

    const double ALONE = FASTESTCYCLE();
    HACKINFO.FRAMESPRESENTED.store(0);
    HACKINFO.PRESENTNANOS.store(0);
    if (STARTTHREAD(PRESENTERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the presenter thread");
    const double PRESENTED = FASTESTCYCLE();
    const int64_t FRAMESSHOWN = HACKINFO.FRAMESPRESENTED.load();
    const double FRAMEMS = FRAMESSHOWN > 0 ? HACKINFO.PRESENTNANOS.load() / 1e6 / static_cast<double>(FRAMESSHOWN) : 0;

    std::printf("one cycle (%lld steps) from seed %.0f:\n", static_cast<long long>(CYCLESTEPS), SEEDVALUE);
    std::printf("  without presenter (as velmora-render): %.0f steps/s\n", ALONE);
    std::printf("  with the presenter every 17 ms (%s):   %.0f steps/s, %.1f %% slower\n",
                SHM != 0 ? "MIT-SHM" : "XPutImage", PRESENTED, (1.0 - PRESENTED / ALONE) * 100.0);
    std::printf("  presenter meanwhile: %lld frames, %.2f ms a frame\n", static_cast<long long>(FRAMESSHOWN), FRAMEMS);
    std::fflush(stdout);
    ENDPROGRAM(0);
}
