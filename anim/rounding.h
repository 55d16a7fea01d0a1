// The two ways in which the animation turns a 64-bit float into an integer:
// floor, and nearest with ties to even (the rounding mode stays nearest).
//
// Contract: NEARESTINT32 and FLOORINT32 are exact for every result that fits
// a signed 32-bit integer; a result beyond that range saturates to INT32_MIN
// or INT32_MAX, and a value that is not a number gives INT32_MIN, so a pixel
// coordinate made from such a value lies off every canvas.
// ROUNDINT32 is the fast form for the stroke loop, valid for |V| < 2^31 only.
#pragma once
#include <cmath>
#include <cstdint>

#include "corepath.h"

#if VELMORA_X86CORE
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

inline int32_t SATURATEINT32(double WHOLE) {
    if (WHOLE >= -2147483648.0 && WHOLE <= 2147483647.0) return static_cast<int32_t>(WHOLE);
    return WHOLE > 0 ? INT32_MAX : INT32_MIN;
}

inline int32_t NEARESTINT32(double V) {
    return SATURATEINT32(std::nearbyint(V));
}

inline int32_t FLOORINT32(double V) {
    // Truncation is floor for a non-negative value below 2^31, which covers
    // every draw scaled to a range; the library floor is left for the rest.
    if (V >= 0.0 && V < 2147483648.0) return static_cast<int32_t>(V);
    return SATURATEINT32(std::floor(V));
}

// Nearest, ties to even, of |V| < 2^31 as an integer.
#if VELMORA_X86CORE
// The SSE2 conversion rounds in the current rounding mode, which stays
// nearest, so one instruction does what an addition and subtraction of
// 1.5 x 2^52 and a conversion do in three. A value out of range gives
// INT32_MIN.
inline int32_t ROUNDINT32(double V) { return _mm_cvtsd_si32(_mm_set_sd(V)); }
#elif defined(__aarch64__)
// The arm64 conversion that rounds to nearest with ties to even whatever
// the rounding mode: the same result while the mode stays nearest.
inline int32_t ROUNDINT32(double V) { return static_cast<int32_t>(vcvtnd_s64_f64(V)); }
#elif defined(__wasm__)
// WebAssembly's nearest rounds to nearest with ties to even whatever the
// rounding mode, in one instruction; the whole number then converts exactly
// (saturating, with the web build's non-trapping conversions).
inline int32_t ROUNDINT32(double V) { return static_cast<int32_t>(__builtin_nearbyint(V)); }
#else
// Plain C++: added to 1.5 x 2^52, V lands where the doubles are the whole
// numbers, so the sum is rounded to a whole number by the rounding mode,
// nearest with ties to even (1.5 x 2^52 is even); the subtraction is exact.
// Without -ffast-math the compiler keeps both operations.
inline int32_t ROUNDINT32(double V) {
    constexpr double WHOLEDOUBLES = 6755399441055744.0;  // 1.5 x 2^52
    return static_cast<int32_t>((V + WHOLEDOUBLES) - WHOLEDOUBLES);
}
#endif
