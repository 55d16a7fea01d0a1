// The portable listings: one point at a time in plain C++, two at a time
// with NEON on arm64, and two or four at a time with SIMD128 in
// WebAssembly. Each makes every point as the scalar stroke does.
#include <cstdint>

#include "canvas.h"
#include "rounding.h"
#include "strokepointforms.h"
#include "strokepoints.h"

#if VELMORA_X86CORE
#error "the portable core is built only where corepath.h chooses it"
#endif

#if defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__wasm_simd128__)
#include "simd128lanes.h"
#endif

#pragma GCC poison rand srand

namespace {

// The address of word (X, Y) of the block, made in unsigned integers: for a
// point off the canvas it is never read, and nothing is undefined on the way.
inline uint32_t* WORDADDRESS(uintptr_t BASE, uint64_t WIDTH, int32_t X, int32_t Y) {
    const uint64_t INDEX = static_cast<uint64_t>(static_cast<int64_t>(Y)) * WIDTH + static_cast<uint64_t>(X);
    return reinterpret_cast<uint32_t*>(BASE + static_cast<uintptr_t>(INDEX * sizeof(uint32_t)));
}

// WHOLE: every point lies on the canvas, so none is tested and CS is left
// alone. Otherwise each point is stored at the end of the list, which moves
// on past it only when the point lies on the canvas. Inlined into each form
// with WHOLE constant.
[[gnu::always_inline]] inline int32_t LISTPLAINPOINTS(double CA, double SA, double PX, double PY, int32_t COUNT,
                                                      uint32_t** AT, double* CS, bool WHOLE) {
    const uintptr_t BASE = reinterpret_cast<uintptr_t>(CANVAS.BLOCK);
    const uint64_t WIDTH = static_cast<uint64_t>(CANVAS.WIDTH);
    int32_t N = 0;
    for (int32_t C = 0; C < COUNT; ++C) {
        const double CD = C;
        const int32_t X = ROUNDINT32(CA * CD + PX);
        const int32_t Y = ROUNDINT32(SA * CD + PY);
        AT[N] = WORDADDRESS(BASE, WIDTH, X, Y);
        if (WHOLE) {
            ++N;
        } else {
            CS[N] = CD;
            N += ONCANVAS(X, Y) ? 1 : 0;
        }
    }
    return N;
}

int32_t LISTPLAIN(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS, bool WHOLE) {
    if (WHOLE) return LISTPLAINPOINTS(CA, SA, PX, PY, COUNT, AT, CS, true);
    return LISTPLAINPOINTS(CA, SA, PX, PY, COUNT, AT, CS, false);
}

#if defined(__aarch64__) || defined(__wasm_simd128__)
// The two entries of a pair, just stored at AT + N and CS + N: the list
// moves on past those that lie on the canvas (FIRST, SECOND), the second
// moved onto the first where only it does.
inline int32_t KEEPPAIRINSIDE(bool FIRST, bool SECOND, int32_t N, uint32_t** AT, double* CS) {
    if (!FIRST && SECOND) {
        AT[N] = AT[N + 1];
        CS[N] = CS[N + 1];
    }
    return N + (FIRST ? 1 : 0) + (SECOND ? 1 : 0);
}
#endif

#if defined(__aarch64__)
// Two points at a time: the products, sums and nearest of the plain form in
// the two lanes of a register (the conversion rounds to nearest with ties to
// even), and the word index Y x width + X widened to 64 bits. The entries
// of a pair are stored at the end of the list; where only the second lies
// on the canvas it is moved onto the first.
[[gnu::always_inline]] inline int32_t LISTNEONPOINTS(double CA, double SA, double PX, double PY, int32_t COUNT,
                                                     uint32_t** AT, double* CS, bool WHOLE) {
    const float64x2_t CA2 = vdupq_n_f64(CA), SA2 = vdupq_n_f64(SA);
    const float64x2_t PX2 = vdupq_n_f64(PX), PY2 = vdupq_n_f64(PY);
    const uint64x2_t WBOUND = vdupq_n_u64(static_cast<uint64_t>(CANVAS.WIDTH));
    const uint64x2_t HBOUND = vdupq_n_u64(static_cast<uint64_t>(CANVAS.HEIGHT));
    const int32x2_t WIDTH2 = vdup_n_s32(CANVAS.WIDTH);
    const int64x2_t BASE = vdupq_n_s64(static_cast<int64_t>(reinterpret_cast<uintptr_t>(CANVAS.BLOCK)));
    const float64x2_t TWO = vdupq_n_f64(2.0);
    float64x2_t CD = {0.0, 1.0};
    int32_t N = 0;
    for (int32_t C = 0; C < COUNT; C += 2) {
        const int64x2_t X = vcvtnq_s64_f64(vaddq_f64(vmulq_f64(CA2, CD), PX2));
        const int64x2_t Y = vcvtnq_s64_f64(vaddq_f64(vmulq_f64(SA2, CD), PY2));
        const int64x2_t INDEX = vaddq_s64(vmull_s32(vmovn_s64(Y), WIDTH2), X);
        vst1q_s64(reinterpret_cast<int64_t*>(AT + N), vaddq_s64(BASE, vshlq_n_s64(INDEX, 2)));
        if (WHOLE) {
            N += 2;
        } else {
            // Unsigned below the bound: a negative coordinate lies outside.
            const uint64x2_t INSIDE = vandq_u64(vcltq_u64(vreinterpretq_u64_s64(X), WBOUND),
                                                vcltq_u64(vreinterpretq_u64_s64(Y), HBOUND));
            vst1q_f64(CS + N, CD);
            N = KEEPPAIRINSIDE(vgetq_lane_u64(INSIDE, 0) != 0, vgetq_lane_u64(INSIDE, 1) != 0 && C + 1 < COUNT, N,
                               AT, CS);
        }
        CD = vaddq_f64(CD, TWO);
    }
    return WHOLE ? COUNT : N;
}

int32_t LISTNEON(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS, bool WHOLE) {
    if (WHOLE) return LISTNEONPOINTS(CA, SA, PX, PY, COUNT, AT, CS, true);
    return LISTNEONPOINTS(CA, SA, PX, PY, COUNT, AT, CS, false);
}
#endif

#if defined(__wasm_simd128__)
// WebAssembly SIMD128: the products and sums of the plain form in the two
// lanes of a register, and nearest by one addition (NEARESTLANES), which
// leaves the whole numbers in the low halves of the lanes; the word's
// address BASE + 4 x (Y x width + X) in 32 bits, the width of an address
// here (for a point off the canvas it is never read).
//
// Every point on the canvas: four at a time, the whole numbers of two
// registers gathered into the four 32-bit lanes of one, the four addresses
// stored together.
[[gnu::always_inline]] inline void LISTSIMD128WHOLE(double CA, double SA, double PX, double PY, int32_t COUNT,
                                                     uint32_t** AT) {
    static_assert(sizeof(uint32_t*) == 4, "four addresses fill one register");
    const SIMD128CONSTANTS K = READSIMD128CONSTANTS();
    const v128_t CA2 = wasm_f64x2_splat(CA), SA2 = wasm_f64x2_splat(SA);
    const v128_t PX2 = wasm_f64x2_splat(PX), PY2 = wasm_f64x2_splat(PY);
    const v128_t WIDTH = wasm_i32x4_splat(CANVAS.WIDTH);
    const v128_t BASE = wasm_i32x4_splat(static_cast<int32_t>(reinterpret_cast<uintptr_t>(CANVAS.BLOCK)));
    const v128_t TWO = wasm_f64x2_add(K.ONE, K.ONE);
    const v128_t FOUR = wasm_f64x2_add(TWO, TWO);
    v128_t CD01 = wasm_f64x2_make(0.0, 1.0);
    v128_t CD23 = wasm_f64x2_add(CD01, TWO);
    for (int32_t C = 0; C < COUNT; C += 4) {
        const v128_t X01 = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(CA2, CD01), PX2), K);
        const v128_t X23 = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(CA2, CD23), PX2), K);
        const v128_t Y01 = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(SA2, CD01), PY2), K);
        const v128_t Y23 = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(SA2, CD23), PY2), K);
        const v128_t X = wasm_i32x4_shuffle(X01, X23, 0, 2, 4, 6);
        const v128_t Y = wasm_i32x4_shuffle(Y01, Y23, 0, 2, 4, 6);
        wasm_v128_store(AT + C, wasm_i32x4_add(BASE, wasm_i32x4_shl(wasm_i32x4_add(wasm_i32x4_mul(Y, WIDTH), X), 2)));
        CD01 = wasm_f64x2_add(CD01, FOUR);
        CD23 = wasm_f64x2_add(CD23, FOUR);
    }
}

// Some points off the canvas: two at a time, each pair's two entries stored
// at the end of the list; where only the second lies on the canvas it is
// moved onto the first.
[[gnu::always_inline]] inline int32_t LISTSIMD128PAIRS(double CA, double SA, double PX, double PY, int32_t COUNT,
                                                       uint32_t** AT, double* CS) {
    const SIMD128CONSTANTS K = READSIMD128CONSTANTS();
    const v128_t CA2 = wasm_f64x2_splat(CA), SA2 = wasm_f64x2_splat(SA);
    const v128_t PX2 = wasm_f64x2_splat(PX), PY2 = wasm_f64x2_splat(PY);
    const v128_t WIDTH = wasm_i32x4_splat(CANVAS.WIDTH), HEIGHT = wasm_i32x4_splat(CANVAS.HEIGHT);
    const v128_t BASE = wasm_i32x4_splat(static_cast<int32_t>(reinterpret_cast<uintptr_t>(CANVAS.BLOCK)));
    const v128_t TWO = wasm_f64x2_add(K.ONE, K.ONE);
    v128_t CD = wasm_f64x2_make(0.0, 1.0);
    int32_t N = 0;
    for (int32_t C = 0; C < COUNT; C += 2) {
        const v128_t XX = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(CA2, CD), PX2), K);
        const v128_t YY = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(SA2, CD), PY2), K);
        const v128_t X = wasm_i32x4_shuffle(XX, XX, 0, 2, 0, 2);
        const v128_t Y = wasm_i32x4_shuffle(YY, YY, 0, 2, 0, 2);
        const v128_t ADDRESS = wasm_i32x4_add(BASE, wasm_i32x4_shl(wasm_i32x4_add(wasm_i32x4_mul(Y, WIDTH), X), 2));
        wasm_v128_store64_lane(AT + N, ADDRESS, 0);
        // Unsigned below the bound: a negative coordinate lies outside.
        const v128_t INSIDE = wasm_v128_and(wasm_u32x4_lt(X, WIDTH), wasm_u32x4_lt(Y, HEIGHT));
        wasm_v128_store(CS + N, CD);
        N = KEEPPAIRINSIDE(wasm_i32x4_extract_lane(INSIDE, 0) != 0,
                           wasm_i32x4_extract_lane(INSIDE, 1) != 0 && C + 1 < COUNT, N, AT, CS);
        CD = wasm_f64x2_add(CD, TWO);
    }
    return N;
}

int32_t LISTSIMD128(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS,
                    bool WHOLE) {
    if (!WHOLE) return LISTSIMD128PAIRS(CA, SA, PX, PY, COUNT, AT, CS);
    LISTSIMD128WHOLE(CA, SA, PX, PY, COUNT, AT);
    return COUNT;
}
#endif

}  // namespace

POINTLISTERPROC POINTLISTER(int32_t WHICH) {
    if (WHICH == POINTLISTINGPLAIN) return LISTPLAIN;
#if defined(__aarch64__)
    if (WHICH == POINTLISTINGNEON) return LISTNEON;
#elif defined(__wasm_simd128__)
    if (WHICH == POINTLISTINGSIMD128) return LISTSIMD128;
#endif
    return nullptr;
}
