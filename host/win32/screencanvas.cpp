/*
 * A nonzero result from OPENCANVAS goes to REFUSECANVAS, so returning means the canvas exists.
 */
#include "screencanvas.h"

#include "canvas.h"
#include "canvasrefusal.h"
#include "errorstate.h"

void OPENSCREENCANVAS(int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_ScreenSaverKit", "SETUPSCREENMODE");
    if (OPENCANVAS(WIDTH, HEIGHT) != 0) REFUSECANVAS("QZ_ScreenSaverKit");
}
