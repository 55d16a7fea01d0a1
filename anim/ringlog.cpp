/*
 * Feeds the ring that respawns read: the pen's own state at intervals, then fresh particles once
 * the reader catches up.
 */
#include "ringlog.h"

#include "coinflip.h"
#include "errorstate.h"
#include "recipes.h"

#pragma GCC poison rand srand

void LOGPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    if (STATE.ITERATION % LOGINTERVAL != 0) return;
    PARTICLE& COPY = STATE.LOGPOS[STATE.NEXTONE];
    COPY = STATE.SEED[STATE.I];
    if (FLIPCOIN() != 0) {
        COPY.A = QUARTERTURN + COPY.A;
    } else {
        COPY.A = -QUARTERTURN + COPY.A;
    }
    STATE.NEXTONE = ADVANCERINGINDEX(STATE.NEXTONE);
}

void RESEEDWHENDRY(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    // NEXTONE stays 0 until step 800 logs, so without the second condition the test would hold
    // from step 1.
    if (!(STATE.THISONE >= STATE.NEXTONE && STATE.ITERATION > LOGINTERVAL)) return;
    for (STATE.II = 0; STATE.II < FRESHPERRESEED; ++STATE.II) {
        FRESHPARTICLE(STATE);
        STATE.NEXTONE = ADVANCERINGINDEX(STATE.NEXTONE);
    }
}
