// velmora-bench: one full cycle (1,000,001 steps) from seed 12345, timed for
// the run cycle and for the plain transliteration that the differential test
// uses, several runs each, median reported. Prints steps per second, stroke
// points per second (L + 1 points a step), nanoseconds per stroke point and
// the process's peak memory, the speed-up, and whether the two final
// canvases and run states agree bit for bit.
//
//     velmora-bench [--size WxH] [--runs N] [--no-plain]
//
// The canvas is 1920x1080 unless --size says otherwise; --runs sets the
// number of timed cycles (5); --no-plain times the run cycle alone, so the
// peak memory is that of the canvas and the run cycle only. Exit code 0 when
// the two sides agree (or only one ran), 1 when they differ, 2 on bad
// arguments or no memory for the canvas.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "peakmemory.h"
#include "plainrun.h"
#include "runcycle.h"
#include "runstatecompare.h"

namespace {

constexpr double SEEDVALUE = 12345;
constexpr int32_t CYCLESTEPS = CYCLELASTITERATION + 1;
constexpr int EXITBAD = 2;

struct BENCHARGS {
    int32_t WIDTH;
    int32_t HEIGHT;
    int32_t RUNS;
    bool PLAIN;
};

struct TIMING {
    double SECONDS;
    int64_t POINTS;
};

using CLOCK = std::chrono::steady_clock;

// A whole number from 1 to LIMIT that fills TEXT up to END (or to its end).
bool READCOUNT(const char* TEXT, char END, int32_t LIMIT, int32_t& VALUE, const char** REST) {
    long long SUM = 0;
    const char* AT = TEXT;
    while (*AT >= '0' && *AT <= '9' && SUM <= LIMIT) SUM = SUM * 10 + (*AT++ - '0');
    if (AT == TEXT || *AT != END || SUM < 1 || SUM > LIMIT) return false;
    VALUE = static_cast<int32_t>(SUM);
    if (REST != nullptr) *REST = AT + 1;
    return true;
}

bool PARSEBENCHARGS(int ARGC, char** ARGV, BENCHARGS& ARGS) {
    ARGS = {1920, 1080, 5, true};
    for (int K = 1; K < ARGC; ++K) {
        const char* OPTION = ARGV[K];
        const char* VALUE = K + 1 < ARGC ? ARGV[K + 1] : "";
        const char* REST = nullptr;
        if (std::strcmp(OPTION, "--no-plain") == 0) {
            ARGS.PLAIN = false;
        } else if (std::strcmp(OPTION, "--size") == 0) {
            if (!READCOUNT(VALUE, 'x', 65535, ARGS.WIDTH, &REST) || !READCOUNT(REST, '\0', 65535, ARGS.HEIGHT, nullptr))
                return false;
            ++K;
        } else if (std::strcmp(OPTION, "--runs") == 0) {
            if (!READCOUNT(VALUE, '\0', 1000, ARGS.RUNS, nullptr)) return false;
            ++K;
        } else {
            return false;
        }
    }
    return true;
}

// The step of each side, called through a pointer that the optimisers cannot
// see through, so that no step is folded into main. A WebAssembly engine
// starts every function in its baseline compiler and runs the optimised code
// from the function's next call on, so a cycle inside main, which is called
// once, would be timed in the baseline code all along; the page's script
// calls the module for every frame. Natively it is one indirect call a
// step, beside the step's some 260 stroke points.
using STEPPROC = void (*)(RUNSTATE&);
STEPPROC volatile STEPOFRUN = RUNSTEP;
STEPPROC volatile STEPOFPLAIN = PLAINRUNSTEP;

// One cycle from the start of the run, by the real steps or the plain ones.
TIMING RUNONECYCLE(RUNSTATE& STATE, bool PLAIN) {
    STARTEITHERSIDE(STATE, SEEDVALUE, PLAIN);
    const STEPPROC STEP = PLAIN ? STEPOFPLAIN : STEPOFRUN;
    int64_t POINTS = 0;
    const CLOCK::time_point START = CLOCK::now();
    for (int32_t K = 0; K < CYCLESTEPS; ++K) {
        STEP(STATE);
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

void COPYCANVAS(std::vector<uint32_t>& INTO) {
    std::memcpy(INTO.data(), CANVASVIEW(), INTO.size() * sizeof(uint32_t));
}

}  // namespace

int main(int ARGC, char** ARGV) {
    BENCHARGS ARGS;
    if (!PARSEBENCHARGS(ARGC, ARGV, ARGS)) {
        std::fprintf(stderr, "velmora-bench: usage: velmora-bench [--size WxH] [--runs N] [--no-plain]\n");
        return EXITBAD;
    }
    if (OPENCANVAS(ARGS.WIDTH, ARGS.HEIGHT) != 0) {
        std::fprintf(stderr, "velmora-bench: no memory for the canvas\n");
        return EXITBAD;
    }
    const size_t WORDS = ARGS.PLAIN ? static_cast<size_t>(ARGS.WIDTH) * static_cast<size_t>(ARGS.HEIGHT) : 0;
    std::vector<uint32_t> FASTCANVAS(WORDS), PLAINCANVAS(WORDS);
    static RUNSTATE FASTSTATE{}, PLAINSTATE{};

    std::vector<double> FAST, PLAIN;
    int64_t POINTS = 0, PLAINPOINTS = 0;
    for (int32_t RUN = 0; RUN < ARGS.RUNS; ++RUN) {
        const TIMING F = RUNONECYCLE(FASTSTATE, false);
        FAST.push_back(F.SECONDS);
        POINTS = F.POINTS;
        if (!ARGS.PLAIN) {
            std::printf("run %d: run cycle %.3f s\n", RUN + 1, F.SECONDS);
            continue;
        }
        COPYCANVAS(FASTCANVAS);
        const TIMING P = RUNONECYCLE(PLAINSTATE, true);
        COPYCANVAS(PLAINCANVAS);
        PLAIN.push_back(P.SECONDS);
        PLAINPOINTS = P.POINTS;
        std::printf("run %d: run cycle %.3f s, plain %.3f s\n", RUN + 1, F.SECONDS, P.SECONDS);
    }

    std::printf("one cycle, %d steps, %dx%d, seed %.0f, median of %d runs, %lld stroke points\n", CYCLESTEPS,
                ARGS.WIDTH, ARGS.HEIGHT, SEEDVALUE, ARGS.RUNS, static_cast<long long>(POINTS));
    const double FASTSECONDS = MEDIAN(FAST);
    REPORT("run cycle", FASTSECONDS, POINTS);
    if (ARGS.PLAIN) {
        const double PLAINSECONDS = MEDIAN(PLAIN);
        REPORT("plain transliteration", PLAINSECONDS, PLAINPOINTS);
        std::printf("speed-up %.2fx\n", PLAINSECONDS / FASTSECONDS);
    }
    std::printf("peak memory %.1f MiB%s\n", static_cast<double>(PEAKMEMORYBYTES()) / (1024.0 * 1024.0),
                ARGS.PLAIN ? " (with two copies of the canvas for the comparison)" : "");
    if (!ARGS.PLAIN) return 0;

    const bool SAMECANVAS = FASTCANVAS == PLAINCANVAS;
    const std::string DIFFERENCE = RUNSTATEDIFFERENCE(FASTSTATE, PLAINSTATE);
    std::printf("final canvases %s; run states %s%s\n", SAMECANVAS ? "identical" : "DIFFER",
                DIFFERENCE.empty() ? "identical" : "DIFFER at ", DIFFERENCE.c_str());
    return SAMECANVAS && DIFFERENCE.empty() ? 0 : 1;
}
