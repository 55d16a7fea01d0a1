/*
 * Fills particle records from random draws, both the pen's own and those waiting in the ring.
 * Fresh ring entries go in at NEXTONE, and a respawn takes the one at THISONE. Statement order is
 * draw order, so moving a line changes the picture that follows.
 */
#include "recipes.h"

#include "coinflip.h"
#include "errorstate.h"
#include "random.h"
#include "rounding.h"

#pragma GCC poison rand srand

namespace {

// u x 255, floored: 0 to 254, since RANDOMUNIT never returns 1.
int32_t DRAWCHANNEL() { return FLOORINT32(RANDOMUNIT() * 255); }

// A new particle's heading and turn rate (2 draws).
void DRAWHEADING(PARTICLE& P) {
    P.A = RANDOMUNIT() * FULLTURN;
    P.AV = RANDOMUNIT() * 0.001 + (-0.0005);
}

// The ribbon colour, red, green, blue (3 draws).
void DRAWCOLOURS(PARTICLE& P) {
    P.R = DRAWCHANNEL();
    P.G = DRAWCHANNEL();
    P.B = DRAWCHANNEL();
}

}  // namespace

void SEEDPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];
    P.X = RANDOMUNIT() * STATE.SW;
    P.Y = RANDOMUNIT() * STATE.SH;
    DRAWHEADING(P);
    DRAWCOLOURS(P);
    P.V = PARTICLESPEED;
    // 0 to 399, so S can start below the 10 that it keeps to after a stroke.
    P.S = FLOORINT32(RANDOMUNIT() * 400);
    P.ISANGULAR = FLIPCOIN();
}

void FRESHPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    STATE.X = FLOORINT32(RANDOMUNIT() * STATE.SW);
    STATE.Y = FLOORINT32(RANDOMUNIT() * STATE.SH);
    PARTICLE& P = STATE.LOGPOS[STATE.NEXTONE];
    P.X = STATE.X;
    P.Y = STATE.Y;
    DRAWHEADING(P);
    DRAWCOLOURS(P);
    P.V = PARTICLESPEED;
    P.ISANGULAR = FLIPCOIN();
}

void RESPAWNPARTICLE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];
    P = STATE.LOGPOS[STATE.THISONE];
    STATE.THISONE = ADVANCERINGINDEX(STATE.THISONE);
    // Never negative, unlike the rate from DRAWHEADING; position, heading and S stay as logged.
    P.AV = RANDOMUNIT() * 0.0005;
    DRAWCOLOURS(P);
    P.V = PARTICLESPEED;
    P.ISANGULAR = FLIPCOIN();
}
