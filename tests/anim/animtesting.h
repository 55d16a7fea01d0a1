// Small helpers for the animation tests: a zeroed run state, a canvas in a
// known colour, and the draws that the generator will hand out next.
#pragma once
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "random.h"
#include "runcycle.h"

// A run state as at process start, all zeros. One per test program is
// enough; every call zeroes it again.
inline RUNSTATE& ZEROSTATE() {
    static const RUNSTATE ZERO{};
    static RUNSTATE STATE{};
    STATE = ZERO;
    return STATE;
}

// A W x H canvas filled with COLOUR; SW and SH of STATE set to match.
inline bool OPENFILLED(RUNSTATE& STATE, int32_t W, int32_t H, uint32_t COLOUR) {
    if (CANVAS.WIDTH != W || CANVAS.HEIGHT != H) {
        if (OPENCANVAS(W, H) != 0) return false;
    }
    FILLBOX(0, 0, static_cast<float>(W), static_cast<float>(H), COLOUR);
    STATE.SW = W;
    STATE.SH = H;
    return true;
}

// The next COUNT draws after SEEDRANDOM(SEED); reseeds with SEED afterwards,
// so the code under test gets the very same draws.
inline std::vector<double> DRAWSAFTER(double SEED, int32_t COUNT) {
    SEEDRANDOM(SEED);
    std::vector<double> DRAWS;
    for (int32_t K = 0; K < COUNT; ++K) DRAWS.push_back(RANDOMUNIT());
    SEEDRANDOM(SEED);
    return DRAWS;
}

// The first seed from FROM on whose first draw, floor(u x 2), is HALF.
inline double SEEDWITHFIRSTHALF(int32_t HALF, double FROM = 1) {
    for (double SEED = FROM;; SEED += 1) {
        if (static_cast<int32_t>(DRAWSAFTER(SEED, 1)[0] * 2) == HALF) return SEED;
    }
}

inline uint32_t PIXELWORD(int32_t I, int32_t J) { return READPIXELAT(I, J); }

// The opaque pixel word of channels R, G and B. Not named OPAQUE, which
// windows.h takes for a macro.
inline uint32_t OPAQUERGB(uint32_t R, uint32_t G, uint32_t B) {
    return 0xFF000000u | (R << 16) | (G << 8) | B;
}
