#include "pacedrun.h"

#include <chrono>

#include "canvas.h"
#include "errorstate.h"
#include "rounding.h"

namespace {

// A stroke is floor(S x u) + 10 long, at most 809 with S at most 800.
constexpr int32_t STROKEMINLENGTH = 10;
constexpr int32_t STROKEMAXL = 809;
constexpr int32_t MARKEDGROWTH = 20;

// The last point that a stroke of at most L points past its first blends
// with a weight above 0: C = L - L2 - 1 with L2 = nearest(L / 1.4). As L
// grows by one, L2 grows by 0 or 1, so no shorter stroke blends further.
// The points past it, and the last point, write back the word they read,
// made opaque: on a canvas of opaque words they change nothing.
int32_t LASTBLENDPOINT(int32_t L) { return L - ROUNDINT32(L / 1.4) - 1; }

// The reach along the stroke to mark for a width bound S: as long as the
// bound allows, a little over, so that the strokes of the next steps, most
// no longer, lie within it; while every word is opaque, only as far as
// such a stroke blends, its spine dot being at its first point.
int32_t MARKEDREACH(double S) {
    const int32_t BOUND = static_cast<int32_t>(S) + STROKEMINLENGTH + MARKEDGROWTH;
    const int32_t REACH = BOUND < STROKEMAXL ? BOUND : STROKEMAXL;
    return CANVASOPAQUE() != 0 ? LASTBLENDPOINT(REACH) : REACH;
}

void DRAWSTEPS(RUNSTATE& STATE, PACEDRUN& RUN, DIRTYTILES* DIRTY) {
    int64_t COUNT = RUN.SPEED;
    const int64_t LEFTINCYCLE = static_cast<int64_t>(CYCLELASTITERATION) + 1 - STATE.ITERATION;
    if (COUNT > LEFTINCYCLE) COUNT = LEFTINCYCLE;
    if (RUN.STEPSLIMIT >= 0 && COUNT > RUN.STEPSLIMIT - RUN.STEPSDONE) COUNT = RUN.STEPSLIMIT - RUN.STEPSDONE;
    for (int64_t K = 0; K < COUNT; ++K) {
        RUNSTEP(STATE);
        if (DIRTY != nullptr) MARKSTROKE(*DIRTY, STATE.SEED[0].X, STATE.SEED[0].Y, STATE.ANG, MARKEDREACH(STATE.SEED[0].S));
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

int32_t WAITSLICEMS(int64_t LEFT, int32_t LONGEST) {
    if (LEFT <= 0) return 0;
    const int64_t MS = (LEFT + 999) / 1000;
    return MS < LONGEST ? static_cast<int32_t>(MS) : LONGEST;
}
