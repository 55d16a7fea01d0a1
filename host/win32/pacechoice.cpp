/*
 * Turns the three registry values into a pace; Speed alone decides whether the saver is paced at
 * all.
 */
#include "pacechoice.h"

#include "pacing.h"

namespace {

// The value when it is a REG_DWORD from 0 to LARGEST, else FALLBACK.
int64_t VALUEWITHIN(const PACEVALUE& GIVEN, int64_t LARGEST, int64_t FALLBACK) {
    if (GIVEN.KIND != VALUEDWORD || static_cast<int64_t>(GIVEN.VALUE) > LARGEST) return FALLBACK;
    return GIVEN.VALUE;
}

}  // namespace

SAVERPACE CHOOSEPACE(const PACEVALUE& SPEED, const PACEVALUE& DELAY, const PACEVALUE& LINGER) {
    // A DWORD widened to 64 bits is never negative, so -1 can only mean absent or bad.
    const int64_t STEPS = VALUEWITHIN(SPEED, LARGESTSPEED, -1);
    if (STEPS < 0) return SAVERPACE{0, 0, 0, 0};
    return SAVERPACE{-1, static_cast<int32_t>(STEPS), VALUEWITHIN(DELAY, LARGESTDELAY, DEFAULTDELAY),
                     static_cast<int32_t>(VALUEWITHIN(LINGER, LARGESTLINGER, DEFAULTLINGER))};
}
