#include "runcycle.h"

#include "canvas.h"
#include "clock.h"
#include "errorstate.h"
#include "motion.h"
#include "programend.h"
#include "recipes.h"
#include "ringlog.h"
#include "stroke.h"

#pragma GCC poison rand srand

namespace {

constexpr int32_t QUIT = -1;

}  // namespace

void STARTRUN(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    const CANVASSIZE SIZE = CANVASINFO();
    STATE.SW = SIZE.WIDTH;
    STATE.SH = SIZE.HEIGHT;
    // Inclusive corners: one column and one row past the canvas, clipped.
    FILLBOX(0.0f, 0.0f, static_cast<float>(STATE.SW), static_cast<float>(STATE.SH), OPAQUEWHITE);
}

void STARTCYCLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    STATE.NEXTONE = 0;
    STATE.THISONE = 0;
    // SEED has the single index 0.
    STATE.I = 0;
    SEEDPARTICLE(STATE);
    STATE.ITERATION = 0;
}

void RUNSTEP(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    STATE.ITERATION = STATE.ITERATION + 1;
    STATE.I = 0;
    LOGPARTICLE(STATE);
    RESEEDWHENDRY(STATE);
    MOVEPARTICLE(STATE);
    DRAWSTROKE(STATE);
}

void PASSCYCLEEND(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PASSCYCLEENDROWS(STATE, 0, STATE.SH + 1);
}

void PASSCYCLEENDROWS(RUNSTATE& STATE, int32_t FIRST, int32_t END) {
    NAMELOCATION("Velmora", "");
    // One pixel at a time, rows from the top down, so that the presenter
    // shows the white spreading down the screen.
    for (STATE.Y = FIRST; STATE.Y < END; ++STATE.Y) {
        for (STATE.X = 0; STATE.X <= STATE.SW; ++STATE.X) {
            SETPIXEL(static_cast<float>(STATE.X), static_cast<float>(STATE.Y), OPAQUEWHITE);
        }
    }
}

void RUNCYCLE(RUNSTATE& STATE, const std::atomic<int32_t>& ISCLOSING) {
    NAMELOCATION("Velmora", "");
    STARTRUN(STATE);
    for (;;) {
        if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
        STARTCYCLE(STATE);
        // The flag is read once after every step; a quit lets the step finish
        // and skips the rest and the pass.
        do {
            RUNSTEP(STATE);
            if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
        } while (STATE.ITERATION <= CYCLELASTITERATION);
        SLEEPMS(CYCLEREST_MS);
        PASSCYCLEEND(STATE);
    }
}
