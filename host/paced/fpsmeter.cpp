/*
 * Turns frame times and a running step count into two lines of text, dividing by the window's true
 * length because a window closes only when a frame arrives.
 */
#include "fpsmeter.h"

#include <cstdio>

namespace {

constexpr int64_t WINDOWMICROS = 1000000;

}  // namespace

int32_t FPSFRAME(FPSMETER& METER, int64_t NOW, int64_t STEPS) {
    // The first frame opens the window without being counted, so FRAMES counts intervals: 50 more
    // frames 20000 microseconds apart span 1000000 and show 50.0.
    if (METER.STARTED == 0) {
        METER = FPSMETER{-1, NOW, 0, STEPS, {"FPS: ...", ""}};
        return 0;
    }
    ++METER.FRAMES;
    const int64_t SPAN = NOW - METER.SINCE;
    if (SPAN < WINDOWMICROS) return 0;
    const double SECONDS = static_cast<double>(SPAN) / 1e6;
    std::snprintf(METER.TEXT[0], sizeof METER.TEXT[0], "FPS: %.1f", static_cast<double>(METER.FRAMES) / SECONDS);
    std::snprintf(METER.TEXT[1], sizeof METER.TEXT[1], "Steps/s: %.0f",
                  static_cast<double>(STEPS - METER.STEPSAT) / SECONDS);
    METER.SINCE = NOW;
    METER.FRAMES = 0;
    METER.STEPSAT = STEPS;
    return -1;
}
