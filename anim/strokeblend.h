// The drawing pass of the near stroke: the blend points that
// LISTSTROKEPOINTS listed, read, blended and written in order.
//
// Contract:
// - BLENDSTROKEPOINTS takes the list (AT, CS, LISTED entries) of a stroke's
//   COUNT blend points C = 0 .. COUNT - 1, COUNT being L - L2; SHARE, the
//   row V / L of the blend table for the stroke's length L; OWNR, OWNG and
//   OWNB, the particle's channels over L; and L2. For every listed point in
//   order, with C its entry in CS, it reads the word at its address, blends
//   each channel V of it as nearest(OWN x (COUNT - C) + SHARE[V] x (L2 + C))
//   with OWN the particle's share of that channel, and writes the three
//   back as an opaque word. Neighbouring points may share a pixel: each one
//   reads what the one before wrote.
// - The same products, sums and roundings in every form: in the x86-64
//   core with AVX2 while the AVX2 listing is in use (POINTLISTINGINUSE),
//   with SSE2 otherwise; in the portable core with SIMD128 in WebAssembly
//   while the SIMD128 listing is in use, in plain C++ otherwise (on arm64
//   whichever listing is in use). A list of every point (LISTED = COUNT, so the K-th
//   entry is C = K) goes through a form that counts the weights instead of
//   reading CS.
// Main thread only.
#pragma once
#include <cstdint>

void BLENDSTROKEPOINTS(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT, const double* SHARE,
                       double OWNR, double OWNG, double OWNB, int32_t L2);
