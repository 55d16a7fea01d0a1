// velmora-bench: one full cycle (1,000,001 steps) at 1920x1080 from seed
// 12345, timed for the run cycle and for the plain transliteration that the
// differential test uses, several runs each, median reported. Prints steps
// per second, stroke points per second (L + 1 points a step) and nanoseconds
// per stroke point, the speed-up, and whether the two final canvases and
// run states agree bit for bit.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "plainrun.h"
#include "runcycle.h"
#include "runstatecompare.h"

namespace {

constexpr int32_t WIDTH = 1920;
constexpr int32_t HEIGHT = 1080;
constexpr double SEEDVALUE = 12345;
constexpr int32_t CYCLESTEPS = CYCLELASTITERATION + 1;
constexpr int RUNS = 5;

struct TIMING {
    double SECONDS;
    int64_t POINTS;
};

using CLOCK = std::chrono::steady_clock;

// One cycle from the start of the run, by the real steps or the plain ones.
TIMING RUNONECYCLE(RUNSTATE& STATE, bool PLAIN) {
    STARTEITHERSIDE(STATE, SEEDVALUE, PLAIN);
    int64_t POINTS = 0;
    const CLOCK::time_point START = CLOCK::now();
    for (int32_t K = 0; K < CYCLESTEPS; ++K) {
        if (PLAIN) {
            PLAINRUNSTEP(STATE);
        } else {
            RUNSTEP(STATE);
        }
        POINTS += STATE.L + 1;
    }
    const double SECONDS = std::chrono::duration<double>(CLOCK::now() - START).count();
    return {SECONDS, POINTS};
}

double MEDIAN(std::vector<double> VALUES) {
    std::sort(VALUES.begin(), VALUES.end());
    return VALUES[VALUES.size() / 2];
}

void REPORT(const char* NAME, double SECONDS, int64_t POINTS) {
    std::printf("%-22s %8.3f s  %12.0f steps/s  %14.0f points/s  %7.3f ns/point\n", NAME, SECONDS,
                CYCLESTEPS / SECONDS, POINTS / SECONDS, SECONDS * 1e9 / static_cast<double>(POINTS));
}

}  // namespace

int main() {
    if (OPENCANVAS(WIDTH, HEIGHT) != 0) {
        std::fprintf(stderr, "velmora-bench: no memory for the canvas\n");
        return 1;
    }
    const size_t WORDS = static_cast<size_t>(WIDTH) * HEIGHT;
    std::vector<uint32_t> FASTCANVAS(WORDS), PLAINCANVAS(WORDS);
    static RUNSTATE FASTSTATE{}, PLAINSTATE{};

    std::vector<double> FAST, PLAIN;
    int64_t POINTS = 0, PLAINPOINTS = 0;
    for (int RUN = 0; RUN < RUNS; ++RUN) {
        const TIMING F = RUNONECYCLE(FASTSTATE, false);
        std::memcpy(FASTCANVAS.data(), CANVASPTR(), WORDS * 4);
        const TIMING P = RUNONECYCLE(PLAINSTATE, true);
        std::memcpy(PLAINCANVAS.data(), CANVASPTR(), WORDS * 4);
        FAST.push_back(F.SECONDS);
        PLAIN.push_back(P.SECONDS);
        POINTS = F.POINTS;
        PLAINPOINTS = P.POINTS;
        std::printf("run %d: run cycle %.3f s, plain %.3f s\n", RUN + 1, F.SECONDS, P.SECONDS);
    }

    std::printf("one cycle, %d steps, %dx%d, seed %.0f, median of %d runs, %lld stroke points\n", CYCLESTEPS, WIDTH,
                HEIGHT, SEEDVALUE, RUNS, static_cast<long long>(POINTS));
    const double FASTSECONDS = MEDIAN(FAST);
    const double PLAINSECONDS = MEDIAN(PLAIN);
    REPORT("run cycle", FASTSECONDS, POINTS);
    REPORT("plain transliteration", PLAINSECONDS, PLAINPOINTS);
    std::printf("speed-up %.2fx\n", PLAINSECONDS / FASTSECONDS);

    const bool SAMECANVAS = FASTCANVAS == PLAINCANVAS;
    const std::string DIFFERENCE = RUNSTATEDIFFERENCE(FASTSTATE, PLAINSTATE);
    std::printf("final canvases %s; run states %s%s\n", SAMECANVAS ? "identical" : "DIFFER",
                DIFFERENCE.empty() ? "identical" : "DIFFER at ", DIFFERENCE.c_str());
    return SAMECANVAS && DIFFERENCE.empty() ? 0 : 1;
}
