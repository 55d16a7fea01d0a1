// The ribbon stroke of one step for SEED(I).
//   DRAWSTROKE  width walk (two draws) and limits 10..800, length
//               L = floor(S * u) + 10 (one draw), then SCANSTROKE
//   SCANSTROKE  with the given length L: blend offset L2 = nearest(L / 1.4),
//               direction ANG a quarter turn from the heading, the L + 1
//               points of the scan each blended from the particle's colour
//               into the colour read there, then the black spine dot at the
//               particle's position. No draws.
// Leaves X, Y, N, R, G, B, R1, G1, B1, C2 as the last point of the scan set
// them and C at L + 1. Main thread only.
#pragma once
#include "runcycle.h"

void DRAWSTROKE(RUNSTATE& STATE);
void SCANSTROKE(RUNSTATE& STATE, int32_t L);
