// The pace of velmora.scr, chosen from the values that the user keeps under
// HKCU\Software\Velmora. Without them the saver draws as it always has:
// the step loop unpaced, two seconds of rest, the white pass at once.
//
// CHOOSEPACE takes the three values as the registry gave them (absent, a
// REG_DWORD, or a value of any other type) and applies velmora's rules and
// ranges (pacing.h):
//   - Speed, steps per frame, 0 to LARGESTSPEED (0: flat out, frames of
//     steps without waits, the rest after each cycle). A good Speed paces
//     the saver; an absent or bad one leaves it unpaced, as by default, and
//     the other two values are not looked at.
//   - Delay, microseconds from the start of one frame to the next, 0 to
//     LARGESTDELAY; absent or bad: DEFAULTDELAY.
//   - Linger, seconds that a finished picture rests, 0 to LARGESTLINGER;
//     absent or bad: DEFAULTLINGER.
// A bad value is one of another type or out of its range; it counts as
// absent, and changes nothing else.
//
// Portable: no platform call. READPACE (readpace_win32.cpp) reads the
// registry.
#pragma once
#include <cstdint>

constexpr int32_t VALUEABSENT = 0;
constexpr int32_t VALUEDWORD = 1;
constexpr int32_t VALUEOTHER = 2;  // present, of another type than REG_DWORD

struct PACEVALUE {
    int32_t KIND;    // VALUEABSENT, VALUEDWORD or VALUEOTHER
    uint32_t VALUE;  // for VALUEDWORD
};

struct SAVERPACE {
    int32_t PACED;   // -1: the paced run below; 0: the unpaced run cycle
    int32_t SPEED;   // steps per frame; 0: flat out
    int64_t DELAY;   // microseconds per frame
    int32_t LINGER;  // seconds of rest
};

SAVERPACE CHOOSEPACE(const PACEVALUE& SPEED, const PACEVALUE& DELAY, const PACEVALUE& LINGER);
