// The rates that -fps shows in the bottom-left corner of the window: frames
// presented and steps drawn per second, measured over about a second.
//
// FPSFRAME counts one presented frame at NOW (microseconds of a steady
// clock) with STEPS drawn in all so far. Once a second or more has passed
// since the meter's window began, the rates of that window become the ones
// shown (and TEXT is rewritten), and a new window begins; returns -1 then,
// else 0. Until the first window ends, TEXT reads "FPS: ..." with no rates.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

struct FPSMETER {
    int32_t STARTED;     // -1 once the first frame was counted
    int64_t SINCE;       // the window's start
    int64_t FRAMES;      // frames in it
    int64_t STEPSAT;     // steps drawn at its start
    char TEXT[2][48];    // the two lines shown
};

int32_t FPSFRAME(FPSMETER& METER, int64_t NOW, int64_t STEPS);
