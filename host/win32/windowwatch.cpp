#include "windowwatch.h"

int32_t PREVIEWPARENTUSABLE(PREVIEWPARENTFACTS FACTS) {
    return (FACTS.ISWINDOW != 0 && FACTS.ISDESKTOP == 0 && FACTS.UNDERDESKTOP != 0) ? -1 : 0;
}

int32_t CHOOSEWATCHACTION(int32_t ISPREVIEW, int32_t WINDOWEXISTS, int32_t PARENTEXISTS) {
    // A window that is gone can no longer be destroyed: no WM_DESTROY will
    // come, so the loop is left here.
    if (WINDOWEXISTS == 0) return WATCHLEAVE;
    if (ISPREVIEW != 0 && PARENTEXISTS == 0) return WATCHDESTROY;
    return WATCHKEEP;
}

int32_t MESSAGELOOPGOESON(int32_t GETMESSAGERESULT) { return GETMESSAGERESULT > 0 ? -1 : 0; }
