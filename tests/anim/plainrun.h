// A deliberately plain transliteration of the animation's run cycle: every
// point through GETPIXEL and SETPIXEL with float coordinates, std::floor and
// std::nearbyint, every division made where it is written. It is not part
// of the saver; the differential test and the benchmark run it beside the
// real run cycle, on the same RUNSTATE record, and compare the two.
#pragma once
#include "runcycle.h"

void PLAINSTARTRUN(RUNSTATE& STATE);
void PLAINSTARTCYCLE(RUNSTATE& STATE);
void PLAINRUNSTEP(RUNSTATE& STATE);
void PLAINPASSCYCLEEND(RUNSTATE& STATE);

// The headless run: COUNT steps from the current state, with the end-of-cycle
// pass (no rest) and a new cycle whenever a cycle's steps are done and more
// are asked for. Returns the number of passes made.
int32_t PLAINRUNSTEPS(RUNSTATE& STATE, int64_t COUNT);

// The start of a run from the process-start state: STATE zeroed, the
// generator seeded with SEED, then the run's and the first cycle's start,
// by the plain side when PLAIN is true and by the real run cycle otherwise.
void STARTEITHERSIDE(RUNSTATE& STATE, double SEED, bool PLAIN);
