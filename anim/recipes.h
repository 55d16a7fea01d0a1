// The three ways a particle comes into being. Each draws from RANDOMUNIT in
// a fixed order, so the draw sequence is part of the contract:
//   SEEDPARTICLE     SEED(I): X, Y, A, AV, R, G, B, S, ISANGULAR (9 draws)
//   FRESHPARTICLE    LOGPOS(NEXTONE): start point X, Y, then A, AV, R, G, B,
//                    ISANGULAR (8 draws); S, XV and YV of the slot stay
//   RESPAWNPARTICLE  SEED(I) = LOGPOS(THISONE), THISONE advances, then AV,
//                    R, G, B, ISANGULAR (5 draws)
// Main thread only.
#pragma once
#include "runcycle.h"

void SEEDPARTICLE(RUNSTATE& STATE);
void FRESHPARTICLE(RUNSTATE& STATE);
void RESPAWNPARTICLE(RUNSTATE& STATE);
