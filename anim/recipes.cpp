#include "recipes.h"

#include "errorstate.h"
#include "random.h"
#include "rounding.h"

#pragma GCC poison rand srand

namespace {

// u x 255, floored: 0 to 254, since RANDOMUNIT never returns 1.
int32_t DRAWCHANNEL() { return FLOORINT32(RANDOMUNIT() * 255); }

int32_t DRAWHALF() { return FLOORINT32(RANDOMUNIT() * 2); }

}  // namespace

void SEEDPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];
    P.X = RANDOMUNIT() * STATE.SW;
    P.Y = RANDOMUNIT() * STATE.SH;
    P.A = RANDOMUNIT() * FULLTURN;
    P.AV = RANDOMUNIT() * 0.001 + (-0.0005);
    P.R = DRAWCHANNEL();
    P.G = DRAWCHANNEL();
    P.B = DRAWCHANNEL();
    P.V = PARTICLESPEED;
    P.S = FLOORINT32(RANDOMUNIT() * 400);
    P.ISANGULAR = DRAWHALF();
}

void FRESHPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    STATE.X = FLOORINT32(RANDOMUNIT() * STATE.SW);
    STATE.Y = FLOORINT32(RANDOMUNIT() * STATE.SH);
    PARTICLE& P = STATE.LOGPOS[STATE.NEXTONE];
    P.X = STATE.X;
    P.Y = STATE.Y;
    P.A = RANDOMUNIT() * FULLTURN;
    P.AV = RANDOMUNIT() * 0.001 + (-0.0005);
    P.R = DRAWCHANNEL();
    P.G = DRAWCHANNEL();
    P.B = DRAWCHANNEL();
    P.V = PARTICLESPEED;
    P.ISANGULAR = DRAWHALF();
}

void RESPAWNPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];
    P = STATE.LOGPOS[STATE.THISONE];
    STATE.THISONE = (STATE.THISONE + 1) % RINGSLOTS;
    P.AV = RANDOMUNIT() * 0.0005;
    P.R = DRAWCHANNEL();
    P.G = DRAWCHANNEL();
    P.B = DRAWCHANNEL();
    P.V = PARTICLESPEED;
    P.ISANGULAR = DRAWHALF();
}
