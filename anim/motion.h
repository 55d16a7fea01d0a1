// Motion of the active particle for one step: probe two pixels ahead with
// the heading and position before the step, turn (unless ISANGULAR), set the
// velocity from the new heading, walk the turn rate (one draw, always), move,
// and respawn from the ring when the kill test fires. Sets AX, AY and N.
// Main thread only.
#pragma once
#include "runcycle.h"

void MOVEPARTICLE(RUNSTATE& STATE);

// The kill test after the move: -1 when SEED(I) lies outside the closed
// range [0, SW] x [0, SH] or the probe value N is exactly opaque black,
// else 0.
int32_t PARTICLEDIES(const RUNSTATE& STATE);
