#include "screencanvas.h"

#include "canvas.h"
#include "errornumbers.h"
#include "errorstate.h"
#include "programend.h"

void OPENSCREENCANVAS(int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_ScreenSaverKit", "SETUPSCREENMODE");
    // OPENCANVAS answers a missing block with a code of its own; the program
    // knows only error 1 for a canvas it cannot have.
    if (OPENCANVAS(WIDTH, HEIGHT) != 0) {
        THREADERRORSTATE().ERRORNUMBER = ERRORILLEGALCALL;
        ABORTREPORT(THREADERRORSTATE().ERRORNUMBER, CANVASREFUSEDLINE, "QZ_ScreenSaverKit");
    }
}
