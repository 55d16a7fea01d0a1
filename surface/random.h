// Random generator: the 32-bit Mersenne Twister MT19937 with a linear seeding.
//
// Contract: one generator per process, used by the main thread only; no lock,
// no allocation, no platform call. SEEDRANDOM may be called at any time and
// restarts the sequence. A host that draws several pictures in turn, each
// with a sequence of its own, keeps each one's RANDOMSTATE: TAKERANDOMSTATE
// copies the generator's state out, PUTRANDOMSTATE puts one back, and the
// sequence goes on from there as if never left. The seeding is not the published one: mt[0] is the
// seed truncated toward zero (low 32 bits), and every further word is
// mt[i-1] * 1664525 + 1013904223 mod 2^32.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>

struct RANDOMSTATE {
    uint32_t MT[624];
    int32_t POSITION;
};

void SEEDRANDOM(double SEED);
void TAKERANDOMSTATE(RANDOMSTATE& INTO);
void PUTRANDOMSTATE(const RANDOMSTATE& FROM);

// The next value of the sequence: the tempered word times 2^-32, a multiple
// of 2^-32 in [0, 1); 0 is possible, 1 never.
double RANDOMUNIT();
