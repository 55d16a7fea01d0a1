// The seed of a velmora started without -seed: a clock with sub-second
// resolution mixed with the process id, so that two velmoras started in the
// same second (one per head of a screen) draw different pictures from their
// first frame.
//
// CLOCKSEED gives a whole number from 0 to 2^32 - 1 (the generator keeps the
// low 32 bits of its seed) from the nanoseconds of a clock and the process
// id; each bit of either input reaches every bit of the result.
//
// Portable: no platform call. The caller reads the clock and the id.
#pragma once
#include <cstdint>

double CLOCKSEED(uint64_t NANOSECONDS, uint32_t PROCESSID);
