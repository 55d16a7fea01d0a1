/*
 * Guard clauses sort one event, and their order carries the rule.
 */
#include "eventrule.h"

int32_t EVENTENDSHACK(int32_t ISOWNWINDOW, const HACKEVENT& EVENT) {
    if (EVENT.ONHACKWINDOW == 0) return 0;
    // Tested before ownership, because destruction ends the run on a borrowed window too.
    if (EVENT.TYPE == XDESTROYNOTIFY) return -1;
    if (ISOWNWINDOW == 0) return 0;
    if (EVENT.TYPE == XCLIENTMESSAGE) return EVENT.ISCLOSEREQUEST != 0 ? -1 : 0;
    if (EVENT.TYPE == XKEYPRESS) {
        const uint32_t K = EVENT.KEYSYM;
        return (K == XKEYSYMESCAPE || K == XKEYSYMQSMALL || K == XKEYSYMQCAPITAL) ? -1 : 0;
    }
    return 0;
}
