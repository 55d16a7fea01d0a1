#include "pacedrun.h"

#include <chrono>

#include "errorstate.h"

namespace {

// A stroke is floor(S x u) + 10 long, at most 809 with S at most 800.
constexpr int32_t STROKEMINLENGTH = 10;
constexpr int32_t STROKEMAXL = 809;
constexpr int32_t MARKEDGROWTH = 20;

void DRAWSTEPS(RUNSTATE& STATE, PACEDRUN& RUN, DIRTYTILES* DIRTY) {
    int64_t COUNT = RUN.SPEED;
    const int64_t LEFTINCYCLE = static_cast<int64_t>(CYCLELASTITERATION) + 1 - STATE.ITERATION;
    if (COUNT > LEFTINCYCLE) COUNT = LEFTINCYCLE;
    if (RUN.STEPSLIMIT >= 0 && COUNT > RUN.STEPSLIMIT - RUN.STEPSDONE) COUNT = RUN.STEPSLIMIT - RUN.STEPSDONE;
    for (int64_t K = 0; K < COUNT; ++K) {
        RUNSTEP(STATE);
        // As long as the stroke's width bound allows, a little over, so that
        // the strokes of the next steps, most no longer, lie within it.
        if (DIRTY != nullptr) {
            const int32_t BOUND = static_cast<int32_t>(STATE.SEED[0].S) + STROKEMINLENGTH + MARKEDGROWTH;
            MARKSTROKE(*DIRTY, STATE.SEED[0].X, STATE.SEED[0].Y, STATE.ANG, BOUND < STROKEMAXL ? BOUND : STROKEMAXL);
        }
    }
    RUN.STEPSDONE += COUNT;
    if (RUN.STEPSLIMIT >= 0 && RUN.STEPSDONE >= RUN.STEPSLIMIT) {
        RUN.PHASE = PACEHOLDING;
    } else if (STATE.ITERATION > CYCLELASTITERATION) {
        RUN.PHASE = PACERESTING;
    }
}

}  // namespace

void RUNFRAME(RUNSTATE& STATE, PACEDRUN& RUN, DIRTYTILES* DIRTY) {
    NAMELOCATION("Velmora", "");
    if (RUN.STARTED == 0) {
        STARTRUN(STATE);
        STARTCYCLE(STATE);
        if (DIRTY != nullptr) MARKALLTILES(*DIRTY);
        RUN.STARTED = -1;
        RUN.PHASE = PACEDRAWING;
        if (RUN.STEPSLIMIT == 0) RUN.PHASE = PACEHOLDING;
    }
    if (RUN.PHASE == PACERESTING) {
        RUN.PHASE = PACEWIPING;
        RUN.WIPEFRAME = 0;
    }
    if (RUN.PHASE == PACEWIPING) {
        // Rows 0 to SH, as the whole pass paints them, in equal slices.
        const int64_t ROWS = static_cast<int64_t>(STATE.SH) + 1;
        const auto FIRST = static_cast<int32_t>(ROWS * RUN.WIPEFRAME / RUN.WIPEFRAMES);
        const auto END = static_cast<int32_t>(ROWS * (RUN.WIPEFRAME + 1) / RUN.WIPEFRAMES);
        PASSCYCLEENDROWS(STATE, FIRST, END);
        if (DIRTY != nullptr) MARKROWS(*DIRTY, FIRST, END - 1);
        if (++RUN.WIPEFRAME == RUN.WIPEFRAMES) {
            STARTCYCLE(STATE);
            RUN.PHASE = PACEDRAWING;
        }
        return;
    }
    if (RUN.PHASE == PACEDRAWING) DRAWSTEPS(STATE, RUN, DIRTY);
}

PACEDRUN PACEDRUNFOR(int32_t SPEED, int64_t STEPSLIMIT) {
    if (SPEED == 0) return PACEDRUN{UNPACEDSLICE, STEPSLIMIT, 1, 0, 0, 0, 0};
    return PACEDRUN{SPEED, STEPSLIMIT, PACEDWIPEFRAMES, 0, 0, 0, 0};
}

int64_t FRAMEINTERVAL(const PACEDRUN& RUN, int64_t DELAY, int32_t LINGER) {
    return DELAY + (RUN.PHASE == PACERESTING ? static_cast<int64_t>(LINGER) * 1000000 : 0);
}

int64_t PACECLOCKMICROS() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t NEXTFRAMEDUE(int64_t DUE, int64_t NOW, int64_t INTERVAL) {
    const int64_t NEXT = DUE + INTERVAL;
    return NOW - NEXT > LATESTFRAMEMICROS ? NOW : NEXT;
}
