/*
 * Judges one event at a time against the pointer position kept in the caller's POINTERTRACK, which
 * enter events and a first motion set.
 */
#include "inputrule.h"

#include <cmath>

int32_t INPUTENDSSAVER(int32_t WALLPAPER, POINTERTRACK& TRACK, const INPUTEVENT& EVENT) {
    if (WALLPAPER != 0) return 0;
    switch (EVENT.KIND) {
        case INPUTKEY:
        case INPUTBUTTON:
            return EVENT.STATE == INPUTPRESSED ? -1 : 0;
        case INPUTSCROLL:
            return -1;
        case INPUTENTER:
            TRACK = POINTERTRACK{-1, EVENT.X, EVENT.Y};
            return 0;
        case INPUTMOTION:
            // A motion without an enter first (none seen yet) counts from
            // where it is now.
            if (TRACK.INSIDE == 0) {
                TRACK = POINTERTRACK{-1, EVENT.X, EVENT.Y};
                return 0;
            }
            // Measured from the entry point, not the last motion, so slow drift adds up: entered
            // at 100, 108 stays, 108.5 ends.
            return std::fabs(EVENT.X - TRACK.ENTERX) > POINTERSLACK || std::fabs(EVENT.Y - TRACK.ENTERY) > POINTERSLACK
                       ? -1
                       : 0;
        default:
            return 0;
    }
}
