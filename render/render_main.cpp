// velmora-render: draws the animation into a canvas without any window and
// writes the canvas as a 32-bit top-down BMP file.
//
//     velmora-render --seed S --size WxH --steps N --out FILE.bmp
//
// Seeds the generator with S, opens a W x H canvas, paints it white and runs
// N steps as the saver would (cycle after cycle, without the rest between
// them), then writes the file and prints one line with the steps, the cycles
// completed and the time taken. --help prints the rules of every option.
//
// FILE is checked and its temporary file created before anything is drawn,
// so a path that cannot be written fails at once; the picture replaces FILE
// only when complete (filereplace.h). Bad arguments and every failure: one
// line on standard error, exit code 2; an interruption: one line, and the
// process dies of the signal; FILE is left as it was in both cases. Every
// line it writes is part of its work: a progress line that cannot be written
// (a reader gone from the pipe) ends the run as a failed write of the file
// does; a result line or --help that cannot be written is exit code 2, with
// the picture, already in place, kept. Descriptors 0, 1 and 2 are opened on
// /dev/null first where they were closed, so that the file never takes one.
//
// For tests, VELMORA_RENDER_TEST_STOP set to "steps" or "write" makes the
// process stop itself (SIGSTOP, where there is one) once, after the first
// slice of steps or after the header is written, so that a test can
// interrupt it at that point and no other.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bmpheader.h"
#include "canvas.h"
#include "filereplace.h"
#include "headlessrun.h"
#include "random.h"
#include "renderargs.h"
#include "runcycle.h"
#include "standardfiles.h"
#include "textwrite.h"

namespace {

constexpr int EXITBAD = 2;
constexpr int64_t STEPSPERSLICE = 20000;

using CLOCK = std::chrono::steady_clock;

double SECONDSSINCE(CLOCK::time_point START) {
    return std::chrono::duration<double>(CLOCK::now() - START).count();
}

int FAILWITH(const std::string& MESSAGE) {
    std::fprintf(stderr, "velmora-render: %s\n", MESSAGE.c_str());
    return EXITBAD;
}

void STOPFORTEST(const char* POINT) {
    const char* WANTED = std::getenv("VELMORA_RENDER_TEST_STOP");
    if (WANTED == nullptr || std::string(WANTED) != POINT) return;
#ifdef SIGSTOP
    std::raise(SIGSTOP);
#endif
}

}  // namespace

// Standard output flushed: -1 with MESSAGE naming what was lost when a
// write failed (a full disk, a closed pipe).
int32_t FLUSHOUTPUT(const char* WHAT, std::string& MESSAGE) {
    if (WRITEWHOLETEXT(stdout, "") == 0) return 0;
    MESSAGE = std::string("cannot write ") + WHAT + " to standard output: " + std::strerror(errno);
    return -1;
}

int main(int ARGC, char** ARGV) {
    // Before anything is written: a help text or an error line into a pipe
    // without a reader is then a failed write, exit code 2, not the signal.
    IGNOREBROKENPIPES();
    if (OPENSTANDARDFILES() != 0) return FAILWITH("cannot open the null device for a closed standard descriptor");
    RENDERARGS ARGS;
    std::string MESSAGE;
    if (PARSERENDERARGS(ARGC, ARGV, ARGS, MESSAGE) != 0) {
        return FAILWITH(MESSAGE + " (usage: velmora-render --seed S --size WxH --steps N --out FILE.bmp;"
                                  " --help tells more)");
    }
    if (ARGS.WANTSHELP != 0) {
        if (WRITEWHOLETEXT(stdout, RENDERUSAGE) == 0) return 0;
        return FAILWITH(std::string("cannot write the help text to standard output: ") + std::strerror(errno));
    }

    unsigned char HEADER[BMPHEADERBYTES];
    if (MAKEBMPHEADER(ARGS.WIDTH, ARGS.HEIGHT, HEADER) != 0) {
        return FAILWITH("a " + std::to_string(ARGS.WIDTH) + "x" + std::to_string(ARGS.HEIGHT) +
                        " picture is too large for a BMP file, which holds at most 4294967295 bytes:"
                        " 54 + W x H x 4, so W x H at most 1073741810");
    }

    CATCHINTERRUPTS("velmora-render: interrupted by ", ", " + ARGS.OUTPATH + " left as it was");
    if (OPENREPLACEMENT(ARGS.OUTPATH, FRESHNONCE(), MESSAGE) != 0) return FAILWITH(MESSAGE);

    if (OPENCANVAS(ARGS.WIDTH, ARGS.HEIGHT) != 0) {
        DROPREPLACEMENT();
        return FAILWITH("no memory for a " + std::to_string(ARGS.WIDTH) + "x" + std::to_string(ARGS.HEIGHT) +
                        " canvas");
    }
    static RUNSTATE STATE{};

    const CLOCK::time_point START = CLOCK::now();
    SEEDRANDOM(ARGS.SEED);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    int32_t PASSES = 0;
    double LASTREPORT = 0;
    for (int64_t DONE = 0; DONE < ARGS.STEPS;) {
        const int64_t SLICE = ARGS.STEPS - DONE < STEPSPERSLICE ? ARGS.STEPS - DONE : STEPSPERSLICE;
        PASSES += RUNSTEPS(STATE, SLICE);
        if (DONE == 0) STOPFORTEST("steps");
        DONE += SLICE;
        const double ELAPSED = SECONDSSINCE(START);
        if (ELAPSED - LASTREPORT >= 1.0 && DONE < ARGS.STEPS) {
            if (std::fprintf(stderr, "velmora-render: %lld of %lld steps, %.1f s\n", static_cast<long long>(DONE),
                             static_cast<long long>(ARGS.STEPS), ELAPSED) < 0) {
                const int ERROR = errno;
                DROPREPLACEMENT();
                return FAILWITH("cannot write a progress line to standard error: " + std::string(std::strerror(ERROR)) +
                                ", " + ARGS.OUTPATH + " left as it was");
            }
            LASTREPORT = ELAPSED;
        }
    }
    const double SECONDS = SECONDSSINCE(START);

    if (WRITEREPLACEMENT(HEADER, sizeof HEADER, MESSAGE) != 0) return FAILWITH(MESSAGE);
    STOPFORTEST("write");
    if (WRITEREPLACEMENT(CANVASVIEW(), BMPPIXELBYTES(ARGS.WIDTH, ARGS.HEIGHT), MESSAGE) != 0) return FAILWITH(MESSAGE);
    if (FINISHREPLACEMENT(MESSAGE) != 0) return FAILWITH(MESSAGE);

    std::printf("velmora-render: %lld steps, %d cycles completed, %.3f s\n", static_cast<long long>(ARGS.STEPS),
                CYCLESCOMPLETED(STATE, PASSES), SECONDS);
    if (FLUSHOUTPUT("the result line", MESSAGE) != 0) return FAILWITH(MESSAGE + " (" + ARGS.OUTPATH + " is written)");
    return 0;
}
