#include "motion.h"

#include <cmath>

#include "canvas.h"
#include "errorstate.h"
#include "random.h"
#include "recipes.h"
#include "rounding.h"

#pragma GCC poison rand srand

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
    STATE.AX = FLOORINT32(P.X + std::cos(P.A) * 2);
    STATE.AY = FLOORINT32(P.Y + std::sin(P.A) * 2);
    STATE.N = GETPIXEL(static_cast<float>(STATE.AX), static_cast<float>(STATE.AY));

    if (P.ISANGULAR == 0) P.A = P.AV + P.A;
    P.XV = P.V * std::cos(P.A);
    P.YV = P.V * std::sin(P.A);
    // The turn rate walks in every step, held heading or not.
    P.AV = (RANDOMUNIT() * 0.0001 + P.AV) + (-0.00005);
    P.X = P.XV + P.X;
    P.Y = P.YV + P.Y;

    if (PARTICLEDIES(STATE) != 0) RESPAWNPARTICLE(STATE);
}
