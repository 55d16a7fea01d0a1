#include "pagerun.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "errorstate.h"

namespace {

// A stroke runs from the particle along ANG for L pixels, each point
// rounded to the nearest pixel; its spine dot lies on the particle's
// pixel. The box of its two ends widened by this margin holds them all.
constexpr double STROKEMARGIN = 2.0;

void ADDBOX(PAGEBOX& BOX, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (BOX.X1 > BOX.X2) {
        BOX = {X1, Y1, X2, Y2};
        return;
    }
    BOX = {std::min(BOX.X1, X1), std::min(BOX.Y1, Y1), std::max(BOX.X2, X2), std::max(BOX.Y2, Y2)};
}

int32_t CLAMPTO(double V, int32_t LAST) {
    if (!(V > 0.0)) return 0;
    if (V >= LAST) return LAST;
    return static_cast<int32_t>(V);
}

void ADDSTROKE(PAGERUN& RUN, const RUNSTATE& STATE) {
    const PARTICLE& P = STATE.SEED[0];
    const double ENDX = P.X + std::cos(STATE.ANG) * STATE.L;
    const double ENDY = P.Y + std::sin(STATE.ANG) * STATE.L;
    ADDBOX(RUN.CHANGED, CLAMPTO(std::min(P.X, ENDX) - STROKEMARGIN, STATE.SW - 1),
           CLAMPTO(std::min(P.Y, ENDY) - STROKEMARGIN, STATE.SH - 1),
           CLAMPTO(std::max(P.X, ENDX) + STROKEMARGIN, STATE.SW - 1),
           CLAMPTO(std::max(P.Y, ENDY) + STROKEMARGIN, STATE.SH - 1));
}

// Rows FROM up to TO - 1 of the end-of-cycle pass (0 .. SH), each position
// 0 .. SW through SETPIXEL as PASSCYCLEEND sets them.
void PASSROWS(RUNSTATE& STATE, int32_t FROM, int32_t TO) {
    for (STATE.Y = FROM; STATE.Y < TO; ++STATE.Y) {
        for (STATE.X = 0; STATE.X <= STATE.SW; ++STATE.X) {
            SETPIXEL(static_cast<float>(STATE.X), static_cast<float>(STATE.Y), OPAQUEWHITE);
        }
    }
}

// FRAMES < 0: flat out, the whole pass at once; otherwise FRAMES frames of
// the paced pass.
int32_t ADVANCE(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int64_t BUDGET, int64_t FRAMES) {
    NAMELOCATION("Velmora", "");
    if (RUN.PHASE == PAGERESTING) {
        if (NOW < RUN.RESTENDS) return RUN.PHASE;
        RUN.PHASE = PAGEPASSING;
        RUN.PASSROW = 0;
        RUN.PASSFRAME = 0;
        RUN.PICTUREREADY = 0;
    }
    if (RUN.PHASE == PAGEPASSING) {
        const int64_t ROWS = static_cast<int64_t>(STATE.SH) + 1;
        RUN.PASSFRAME = FRAMES < 0 ? PAGEPASSFRAMES : std::min<int64_t>(RUN.PASSFRAME + FRAMES, PAGEPASSFRAMES);
        const int32_t TO = static_cast<int32_t>(ROWS * RUN.PASSFRAME / PAGEPASSFRAMES);
        PASSROWS(STATE, RUN.PASSROW, TO);
        if (RUN.PASSROW < std::min(TO, STATE.SH)) {
            ADDBOX(RUN.CHANGED, 0, RUN.PASSROW, STATE.SW - 1, std::min(TO, STATE.SH) - 1);
        }
        RUN.PASSROW = TO;
        if (RUN.PASSROW > STATE.SH) {
            ++RUN.PASSES;
            STARTCYCLE(STATE);
            RUN.PHASE = PAGEDRAWING;
        }
        return RUN.PHASE;
    }
    if (RUN.PHASE != PAGEDRAWING) return RUN.PHASE;

    int64_t COUNT = BUDGET;
    if (RUN.STEPS >= 0 && RUN.STEPS - RUN.DONE < COUNT) COUNT = RUN.STEPS - RUN.DONE;
    const int64_t CYCLELEFT = static_cast<int64_t>(CYCLELASTITERATION) + 1 - STATE.ITERATION;
    if (CYCLELEFT < COUNT) COUNT = CYCLELEFT;
    for (int64_t K = 0; K < COUNT; ++K) {
        RUNSTEP(STATE);
        ADDSTROKE(RUN, STATE);
    }
    RUN.DONE += COUNT;
    if (COUNT > 0) RUN.PICTUREREADY = -1;
    if (RUN.STEPS >= 0 && RUN.DONE >= RUN.STEPS) {
        RUN.PHASE = PAGEHELD;
    } else if (STATE.ITERATION > CYCLELASTITERATION) {
        RUN.PHASE = PAGERESTING;
        RUN.RESTENDS = NOW + RUN.LINGERMS;
    }
    return RUN.PHASE;
}

}  // namespace

void STARTPAGERUN(PAGERUN& RUN, RUNSTATE& STATE, int64_t SPEED, double LINGERSECONDS, int64_t STEPS) {
    NAMELOCATION("Velmora", "");
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUN = {SPEED, LINGERSECONDS * 1000.0, STEPS, 0, 0, STEPS == 0 ? PAGEHELD : PAGEDRAWING, 0.0, 0, 0, -1,
           {0, 0, STATE.SW - 1, STATE.SH - 1}};
}

int32_t RUNPAGEFRAMES(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int64_t FRAMES) {
    return ADVANCE(RUN, STATE, NOW, FRAMES * RUN.SPEED, FRAMES);
}

int32_t RUNPAGECHUNK(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int64_t COUNT) {
    return ADVANCE(RUN, STATE, NOW, COUNT, -1);
}

PAGEBOX TAKEPAGECHANGES(PAGERUN& RUN) {
    const PAGEBOX BOX = RUN.CHANGED;
    RUN.CHANGED = {0, 0, -1, -1};
    return BOX;
}

int64_t FRAMESDUE(FRAMECLOCK& CLOCK, double NOW) {
    if (CLOCK.STARTED == 0) {
        CLOCK.STARTED = -1;
        CLOCK.NEXTFRAME = NOW + CLOCK.DELAYMS;
        return 1;
    }
    if (NOW < CLOCK.NEXTFRAME) return 0;
    const double LATE = std::floor((NOW - CLOCK.NEXTFRAME) / CLOCK.DELAYMS);
    if (LATE >= FRAMECATCHUP) {
        CLOCK.NEXTFRAME = NOW + CLOCK.DELAYMS;
        return 1;
    }
    const int64_t DUE = static_cast<int64_t>(LATE) + 1;
    CLOCK.NEXTFRAME += static_cast<double>(DUE) * CLOCK.DELAYMS;
    return DUE;
}
