/*
 * Sorts messages by number alone and keeps no state, so the caller supplies both pointer positions
 * for the movement test.
 */
#include "inputrule.h"

int32_t CLASSIFYINPUT(int32_t ISPREVIEW, uint32_t MESSAGE) {
    // Tested first, so in preview even a key press passes.
    if (ISPREVIEW != 0) return INPUTPASSES;
    switch (MESSAGE) {
        case INPUTWMLBUTTONDOWN:
        case INPUTWMRBUTTONDOWN:
        case INPUTWMMBUTTONDOWN:
        case INPUTWMKEYDOWN:
        case INPUTWMSYSKEYDOWN:
            return INPUTCLOSES;
        case INPUTWMMOUSEMOVE:
            return INPUTCHECKSPOINTER;
        default:
            return INPUTPASSES;
    }
}

int32_t POINTERHASMOVED(POINTERPOSITION NOW, POINTERPOSITION START) {
    // From (10, 10) to (10, 11) gives -1.
    return (NOW.X != START.X || NOW.Y != START.Y) ? -1 : 0;
}
