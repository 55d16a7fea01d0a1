// The seed of a picture of velmora or velmora-wayland without -seed: a
// clock with sub-second resolution mixed with the process id, so that two
// velmoras started in the same second (one per head of a screen) draw
// different pictures from their first frame.
//
// CLOCKSEED gives a whole number from 0 to 2^32 - 1 (the generator keeps the
// low 32 bits of its seed) from the nanoseconds of a clock and the process
// id; each bit of either input reaches every bit of the result.
//
// PROCESSCLOCKSEED is CLOCKSEED of the real-time clock now and this
// process's id; called again later it gives another seed (velmora-wayland
// seeds each output's picture so).
//
// CLOCKSEED is portable: no platform call. PROCESSCLOCKSEED is POSIX.
#pragma once
#include <cstdint>

double CLOCKSEED(uint64_t NANOSECONDS, uint32_t PROCESSID);
double PROCESSCLOCKSEED();
