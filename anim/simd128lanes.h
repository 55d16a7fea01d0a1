// What the WebAssembly SIMD128 forms of the stroke (its listing and its
// drawing pass) share: nearest by one addition, and the constants they read
// at run time.
//
// Contract:
// - NEARESTLANES(V) of two doubles |v| < 2^31 gives each lane's nearest
//   (ties to even) as a 32-bit integer in the low half of the lane: the
//   double plus 1.5 x 2^52 lands where the doubles are the whole numbers
//   (2^52 .. 2^53, or just below for a negative v), so that the addition
//   rounds it to nearest with ties to even, as nearest does whatever the
//   rounding mode in WebAssembly, and the low 32 bits of the double's bits
//   are the whole number in two's complement.
// - READSIMD128CONSTANTS gives the constants of the loops, read from memory
//   (volatile) once a stroke: the engine makes a constant vector anew at each
//   of its uses inside a loop, a few instructions each, while a value read
//   at run time stays in a register.
// Main thread only. Built in WebAssembly with SIMD128 only.
#pragma once
#include <cstdint>

#if !defined(__wasm_simd128__)
#error "simd128lanes.h is for the WebAssembly SIMD128 forms"
#endif

#include <wasm_simd128.h>

struct SIMD128CONSTANTS {
    v128_t WHOLE;     // 1.5 x 2^52 in both lanes
    v128_t WHOLETOP;  // 1.5 x 2^52, and 1.5 x 2^52 + 255: the opaque top byte
    v128_t ONE;       // 1.0 in both lanes
    v128_t GATHER;    // bytes 0, 8, 2 and 10 in every 32-bit lane: blue, green, red, top
};

inline volatile double SIMD128WHOLE = 6755399441055744.0;  // 1.5 x 2^52
inline volatile double SIMD128ONE = 1.0;
inline volatile int32_t SIMD128GATHER = 0x0A020800;

inline SIMD128CONSTANTS READSIMD128CONSTANTS() {
    const double WHOLE = SIMD128WHOLE;
    return {wasm_f64x2_splat(WHOLE), wasm_f64x2_make(WHOLE, WHOLE + 255.0), wasm_f64x2_splat(SIMD128ONE),
            wasm_i32x4_splat(SIMD128GATHER)};
}

inline v128_t NEARESTLANES(v128_t V, const SIMD128CONSTANTS& K) { return wasm_f64x2_add(V, K.WHOLE); }
