/*
 * Keeps the caller's KEYBOARDHOLD: enter and leave record the focus, a settled round trip sets or
 * clears DUE, and KEYBOARDLOST only reads the outcome.
 */
#include "keyboardrule.h"

void NOTEKEYBOARDENTER(KEYBOARDHOLD& HOLD, uint32_t SURFACE) {
    // Worked out first, since the next line overwrites LEFT and LEFTFROM and clears DUE.
    const int32_t BACK = HOLD.LEFT != 0 && HOLD.LEFTFROM == SURFACE ? -1 : 0;
    HOLD = KEYBOARDHOLD{-1, 0, 0, BACK, 0};
}

void NOTEKEYBOARDLEAVE(KEYBOARDHOLD& HOLD, uint32_t SURFACE) {
    HOLD.FOCUSED = 0;
    // A surface the saver let go is not a keyboard taken from it.
    HOLD.LEFT = SURFACE != 0 ? -1 : 0;
    HOLD.LEFTFROM = SURFACE;
}

void NOTEKEYBOARDSETTLED(KEYBOARDHOLD& HOLD, int64_t NOW, int32_t AFTERLEAVE, int32_t WATCHED) {
    if (HOLD.FOCUSED != 0 || WATCHED == 0) {
        HOLD.DUE = 0;
        return;
    }
    if (AFTERLEAVE != 0 && HOLD.LEFT != 0) {
        HOLD.DUE = NOW;
    } else if (HOLD.DUE == 0) {
        // An end already due is kept, so further round trips don't postpone it.
        HOLD.DUE = NOW + KEYBOARDGRACEMICROS;
    }
}

int32_t KEYBOARDLOST(const KEYBOARDHOLD& HOLD, int64_t NOW) {
    if (HOLD.LOST != 0) return -1;
    return HOLD.FOCUSED == 0 && HOLD.DUE != 0 && NOW >= HOLD.DUE ? -1 : 0;
}
