#include "motion.h"

#include <cmath>

#include "canvas.h"
#include "cossin.h"
#include "errorstate.h"
#include "random.h"
#include "recipes.h"
#include "rounding.h"

#pragma GCC poison rand srand

namespace {

// The heading of one step's velocity is the heading of the next step's
// probe, and with a held heading also of its velocity.
COSSIN HEADING = COSSINOFZERO;

}  // namespace

int32_t PARTICLEDIES(const RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    const PARTICLE& P = STATE.SEED[STATE.I];
    const double SW = STATE.SW;
    const double SH = STATE.SH;
    const bool DIES = P.X > SW || P.X < 0 || P.Y > SH || P.Y < 0 ||
                      STATE.N == static_cast<int32_t>(OPAQUEBLACK);
    return DIES ? -1 : 0;
}

void MOVEPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];

    // The probe uses the heading and position from before this step.
    const COSSIN& BEFORE = COSSINOF(HEADING, P.A);
    STATE.AX = FLOORINT32(P.X + BEFORE.COS * 2);
    STATE.AY = FLOORINT32(P.Y + BEFORE.SIN * 2);
    STATE.N = GETPIXEL(static_cast<float>(STATE.AX), static_cast<float>(STATE.AY));

    if (P.ISANGULAR == 0) P.A = P.AV + P.A;
    const COSSIN& AFTER = COSSINOF(HEADING, P.A);
    P.XV = P.V * AFTER.COS;
    P.YV = P.V * AFTER.SIN;
    // The turn rate walks in every step, held heading or not.
    P.AV = (RANDOMUNIT() * 0.0001 + P.AV) + (-0.00005);
    P.X = P.XV + P.X;
    P.Y = P.YV + P.Y;

    if (PARTICLEDIES(STATE) != 0) RESPAWNPARTICLE(STATE);
}
