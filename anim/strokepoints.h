// The on-canvas points of the blend part of a stroke, listed before any of
// them is drawn, so that the drawing pass only reads, blends and writes.
//
// Contract:
// - LISTSTROKEPOINTS takes the stroke's direction (CA, SA) and start
//   (PX, PY), |PX| and |PY| below 2^23, and COUNT points, 0 to 809. For
//   C = 0 .. COUNT - 1 it makes the pixel (nearest(CA x C + PX),
//   nearest(SA x C + PY)), the same doubles and the same rounding as the
//   scalar stroke, and for each one that lies on the canvas appends the
//   address of its word in the block to AT and C, as a double, to CS, in
//   increasing C. When every point lies on the canvas (the count returned is
//   COUNT, so the K-th entry is C = K), CS is left unwritten.
//   AT and CS hold at least COUNT + 3 entries (four points are stored at a
//   time). Returns the number of points listed.
// - The listings of a build (BUILTPOINTLISTINGS) all give the same list:
//   the x86-64 core works four points at a time, with AVX2 when the
//   processor has it and SSE2 otherwise; the portable core one point at a
//   time in plain C++, or two at a time with NEON on arm64, or with SIMD128
//   in WebAssembly (four at a time where all lie on the canvas).
//   CHOOSEPOINTLISTING forces one of them (for the tests); it returns -1
//   when the build or the processor cannot run the one asked for, which
//   stays unchosen. The drawing pass (strokeblend.h) uses the same
//   instructions as the listing in use.
// Main thread only; reads the canvas's size and address, never its words.
#pragma once
#include <cstdint>

#include "corepath.h"

constexpr int32_t POINTLISTINGSSE2 = 0;
constexpr int32_t POINTLISTINGAVX2 = 1;
constexpr int32_t POINTLISTINGPLAIN = 2;
constexpr int32_t POINTLISTINGNEON = 3;
constexpr int32_t POINTLISTINGSIMD128 = 4;

#if VELMORA_X86CORE
inline constexpr int32_t BUILTPOINTLISTINGS[] = {POINTLISTINGSSE2, POINTLISTINGAVX2};
#elif defined(__aarch64__)
inline constexpr int32_t BUILTPOINTLISTINGS[] = {POINTLISTINGPLAIN, POINTLISTINGNEON};
#elif defined(__wasm_simd128__)
inline constexpr int32_t BUILTPOINTLISTINGS[] = {POINTLISTINGPLAIN, POINTLISTINGSIMD128};
#else
inline constexpr int32_t BUILTPOINTLISTINGS[] = {POINTLISTINGPLAIN};
#endif

int32_t LISTSTROKEPOINTS(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS);

int32_t CHOOSEPOINTLISTING(int32_t WHICH);

// The listing that the processor runs best: AVX2 where it exists, NEON on
// arm64.
int32_t BESTPOINTLISTING();

// The listing in use: the one last chosen, the best one until then.
int32_t POINTLISTINGINUSE();

// "SSE2", "AVX2", "plain", "NEON" or "SIMD128"; "unknown" for any other value.
const char* POINTLISTINGNAME(int32_t WHICH);
