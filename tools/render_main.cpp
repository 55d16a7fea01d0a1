// velmora-render: draws the animation into a canvas without any window and
// writes the canvas as a 32-bit top-down BMP file.
//
//     velmora-render --seed S --size WxH --steps N --out FILE.bmp
//
// Seeds the generator with S, opens a W x H canvas, paints it white and runs
// N steps as the saver would (cycle after cycle, without the rest between
// them), then writes the file and prints one line with the steps, the cycles
// completed and the time taken. The file is written under a temporary name
// beside FILE and renamed when complete, so a failed render leaves nothing.
// Bad arguments and every failure: one line on standard error, exit code 2.
#include <chrono>
#include <cstdio>
#include <string>

#include "bmpheader.h"
#include "canvas.h"
#include "filereplace.h"
#include "headlessrun.h"
#include "random.h"
#include "renderargs.h"
#include "runcycle.h"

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

int FAILWRITING(std::FILE* OUTFILE, const std::string& TEMPPATH, const std::string& MESSAGE) {
    if (OUTFILE != nullptr) std::fclose(OUTFILE);
    std::remove(TEMPPATH.c_str());
    return FAILWITH(MESSAGE);
}

}  // namespace

int main(int ARGC, char** ARGV) {
    RENDERARGS ARGS;
    std::string MESSAGE;
    if (PARSERENDERARGS(ARGC, ARGV, ARGS, MESSAGE) != 0) {
        return FAILWITH(MESSAGE + " (usage: velmora-render --seed S --size WxH --steps N --out FILE.bmp)");
    }

    unsigned char HEADER[BMPHEADERBYTES];
    if (MAKEBMPHEADER(ARGS.WIDTH, ARGS.HEIGHT, HEADER) != 0) {
        return FAILWITH("a " + std::to_string(ARGS.WIDTH) + "x" + std::to_string(ARGS.HEIGHT) +
                        " picture is too large for a BMP file");
    }

    // Open the output first, so an unwritable path fails before the render.
    const std::string TEMPPATH = ARGS.OUTPATH + ".part";
    std::FILE* OUTFILE = std::fopen(TEMPPATH.c_str(), "wb");
    if (OUTFILE == nullptr) return FAILWITH("cannot write " + ARGS.OUTPATH);

    if (OPENCANVAS(ARGS.WIDTH, ARGS.HEIGHT) != 0) {
        return FAILWRITING(OUTFILE, TEMPPATH,
                           "no memory for a " + std::to_string(ARGS.WIDTH) + "x" +
                               std::to_string(ARGS.HEIGHT) + " canvas");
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
        DONE += SLICE;
        const double ELAPSED = SECONDSSINCE(START);
        if (ELAPSED - LASTREPORT >= 1.0 && DONE < ARGS.STEPS) {
            std::fprintf(stderr, "velmora-render: %lld of %lld steps, %.1f s\n", static_cast<long long>(DONE),
                         static_cast<long long>(ARGS.STEPS), ELAPSED);
            LASTREPORT = ELAPSED;
        }
    }
    const double SECONDS = SECONDSSINCE(START);

    const size_t PIXELBYTES = static_cast<size_t>(BMPPIXELBYTES(ARGS.WIDTH, ARGS.HEIGHT));
    const bool WRITTEN = std::fwrite(HEADER, 1, sizeof HEADER, OUTFILE) == sizeof HEADER &&
                         std::fwrite(CANVASPTR(), 1, PIXELBYTES, OUTFILE) == PIXELBYTES;
    const bool CLOSED = std::fclose(OUTFILE) == 0;
    OUTFILE = nullptr;
    if (!WRITTEN || !CLOSED) return FAILWRITING(OUTFILE, TEMPPATH, "cannot write " + ARGS.OUTPATH);
    if (REPLACEFILE(TEMPPATH.c_str(), ARGS.OUTPATH.c_str()) != 0) {
        return FAILWRITING(OUTFILE, TEMPPATH, "cannot write " + ARGS.OUTPATH);
    }

    std::printf("velmora-render: %lld steps, %d cycles completed, %.3f s\n", static_cast<long long>(ARGS.STEPS),
                CYCLESCOMPLETED(STATE, PASSES), SECONDS);
    return 0;
}
