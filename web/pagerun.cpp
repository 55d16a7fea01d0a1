#include "pagerun.h"

#include <new>

#include "canvas.h"
#include "errorstate.h"
#include "pacing.h"

namespace {

int64_t MICROSECONDS(double MS) { return static_cast<int64_t>(MS * 1000.0); }

// One frame at NOW, unless the rest of a finished cycle lasts beyond NOW.
// A frame that ends in the rest is the one that finished the cycle (a frame
// run in the rest starts the white pass): the rest is timed from it.
void PAGEFRAME(PAGERUN& RUN, RUNSTATE& STATE, double NOW) {
    if (RUN.PACE.PHASE == PACEHOLDING) return;
    if (RUN.PACE.PHASE == PACERESTING && NOW < RUN.RESTENDS) return;
    if (RUN.PACE.PHASE != PACEWIPING) RUN.PACE.WIPEFRAMES = RUN.WIPEFRAMES;
    RUNFRAME(STATE, RUN.PACE, &RUN.TILES);
    if (RUN.PACE.PHASE == PACERESTING) RUN.RESTENDS = NOW + RUN.LINGERMS;
}

}  // namespace

int32_t STARTPAGERUN(PAGERUN& RUN, RUNSTATE& STATE, int32_t SPEED, double LINGERSECONDS, int64_t STEPS, double NOW) {
    NAMELOCATION("Velmora", "");
    const CANVASSIZE SIZE = CANVASINFO();
    RUN = PAGERUN{};
    RUN.PACE.STEPSLIMIT = STEPS;
    SETPAGESPEED(RUN, SPEED, NOW);
    RUN.LINGERMS = LINGERSECONDS * 1000.0;
    if (OPENDIRTYTILES(RUN.TILES, SIZE.WIDTH, SIZE.HEIGHT) != 0) return -1;
    RUN.RECTSMAX = DIRTYRECTSMAX(RUN.TILES);
    RUN.RECTS = new (std::nothrow) DIRTYRECT[static_cast<size_t>(RUN.RECTSMAX)];
    if (RUN.RECTS == nullptr) return -1;
    PAGEFRAME(RUN, STATE, NOW);
    RUN.DUE = MICROSECONDS(NOW) + DEFAULTDELAY;
    return 0;
}

int32_t RUNPAGEFRAMES(PAGERUN& RUN, RUNSTATE& STATE, double NOW) {
    const int64_t NOWUS = MICROSECONDS(NOW);
    while (NOWUS >= RUN.DUE && RUN.PACE.PHASE != PACEHOLDING) {
        PAGEFRAME(RUN, STATE, NOW);
        RUN.DUE = NEXTFRAMEDUE(RUN.DUE, NOWUS, DEFAULTDELAY);
    }
    return RUN.PACE.PHASE;
}

int32_t RUNPAGECHUNK(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int32_t COUNT) {
    RUN.PACE.SPEED = COUNT;
    PAGEFRAME(RUN, STATE, NOW);
    return RUN.PACE.PHASE;
}

void SETPAGESPEED(PAGERUN& RUN, int32_t SPEED, double NOW) {
    RUN.PACE.SPEED = SPEED == 0 ? PAGEFIRSTCHUNK : SPEED;
    RUN.WIPEFRAMES = SPEED == 0 ? 1 : PACEDWIPEFRAMES;
    if (RUN.PACE.PHASE != PACEWIPING) RUN.PACE.WIPEFRAMES = RUN.WIPEFRAMES;
    RUN.DUE = MICROSECONDS(NOW) + DEFAULTDELAY;
}

double PAGEWAITMS(const PAGERUN& RUN, double NOW) {
    return RUN.PACE.PHASE == PACERESTING && RUN.RESTENDS > NOW ? RUN.RESTENDS - NOW : 0.0;
}

int32_t PAGEPICTUREREADY(const PAGERUN& RUN, const RUNSTATE& STATE) {
    if (RUN.PACE.PHASE == PACEWIPING) return 0;
    // After a pass the new cycle has not drawn its first step yet.
    return STATE.ITERATION == 0 && RUN.PACE.STEPSDONE > 0 ? 0 : -1;
}

int32_t TAKEPAGECHANGES(PAGERUN& RUN) { return LISTDIRTYRECTS(RUN.TILES, RUN.RECTS); }

void CLOSEPAGERUN(PAGERUN& RUN) {
    delete[] RUN.TILES.MARKS;
    delete[] RUN.RECTS;
    RUN = PAGERUN{};
}
