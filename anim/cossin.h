// Cosine and sine of an angle, remembered for the angle last asked for.
//
// Contract: COSSINOF gives exactly std::cos(ANGLE) and std::sin(ANGLE); when
// ANGLE is bit for bit the one of the previous call on the same COSSIN, the
// remembered pair comes back without computing. A held heading keeps its
// angle from step to step, so about half of the steps ask again. A COSSIN
// starts as the pair of angle 0. Main thread only (each COSSIN is owned by
// one procedure).
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

struct COSSIN {
    uint64_t ANGLEBITS;
    double COS;
    double SIN;
};

constexpr COSSIN COSSINOFZERO = {0, 1.0, 0.0};

inline const COSSIN& COSSINOF(COSSIN& MEMO, double ANGLE) {
    uint64_t BITS;
    std::memcpy(&BITS, &ANGLE, sizeof BITS);
    if (BITS != MEMO.ANGLEBITS) {
        MEMO.ANGLEBITS = BITS;
        MEMO.COS = std::cos(ANGLE);
        MEMO.SIN = std::sin(ANGLE);
    }
    return MEMO;
}
