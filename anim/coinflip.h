// The animation's coin flip: one draw, floor(u x 2), 0 or 1 with even odds.
// It picks the side of a logged heading's quarter turn, the direction of
// the stroke width's walk and the new particles' held or turning heading.
// Main thread only, like every draw.
#pragma once
#include <cstdint>

#include "random.h"
#include "rounding.h"

inline int32_t FLIPCOIN() { return FLOORINT32(RANDOMUNIT() * 2); }
