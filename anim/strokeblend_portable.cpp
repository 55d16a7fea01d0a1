// The portable drawing pass, in plain C++: each channel's two products, their
// sum and its nearest, point after point. On arm64 nearest is the one
// conversion that rounds to nearest with ties to even (rounding.h); the
// three channels are too few, and each needs a table look-up of its own, for
// NEON lanes to gain what moving values into them and out again costs.
// In WebAssembly, beside the SIMD128 listing, the channels go through
// SIMD128 lanes: there each conversion of a double to an integer is a
// nearest and a saturating truncation, several instructions in the engine,
// which the lanes replace by one addition (simd128lanes.h).
#include "strokeblend.h"

#include "canvas.h"
#include "strokeblendplain.h"
#include "strokepoints.h"

#if VELMORA_X86CORE
#error "the portable core is built only where corepath.h chooses it"
#endif

#if defined(__wasm_simd128__)
#include "simd128lanes.h"
#endif

#pragma GCC poison rand srand

namespace {

// Each form is a procedure of its own, so that its few values stay in
// registers.
[[gnu::noinline]] void BLENDLISTEDPLAIN(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT,
                                        const double* SHARE, double OWNR, double OWNG, double OWNB, int32_t L2) {
    BLENDPLAINLISTED(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
}

// Every point listed: the weights count down and up from COUNT and L2,
// exactly, being whole numbers far below 2^53.
[[gnu::noinline]] void BLENDRUNPLAIN(uint32_t* const* AT, int32_t COUNT, const double* SHARE, double OWNR,
                                     double OWNG, double OWNB, int32_t L2) {
    double OWN = COUNT;
    double READ = L2;
    for (int32_t K = 0; K < COUNT; ++K) {
        const uint32_t WORD = READWORD(AT[K]);
        WRITEWORD(AT[K], BLENDPLAINWORD(WORD, SHARE, OWNR, OWNG, OWNB, OWN, READ));
        OWN -= 1.0;
        READ += 1.0;
    }
}

#if defined(__wasm_simd128__)
// Blue and green in the two lanes of one register, red in the low lane of
// another: lane for lane the plain form's products and sum. Each sum lies in
// 0..255 (a weighted mean of two channel values), and NEARESTLANES makes its
// low byte the channel. The high lane of the second register is 0, and
// adding 1.5 x 2^52 + 255 to it makes its low byte the opaque top byte. The
// second register, moved up two bytes, fills the zeros above the first
// one's channels, and one swizzle gathers the four bytes into the word's
// lane, which is stored straight from the register: the word is opaque, so
// the canvas's flag stays as it is (WRITEWORD), and without threads in this
// build a plain store is the relaxed one.
[[gnu::always_inline]] inline void BLENDSIMD128WORD(uint32_t* AT, const double* SHARE, v128_t OWNBG, v128_t OWNR0,
                                                   v128_t OWN, v128_t READ, const SIMD128CONSTANTS& K) {
    const uint32_t WORD = READWORD(AT);
    const v128_t SBG =
        wasm_v128_load64_lane(SHARE + ((WORD >> 8) & 255), wasm_v128_load64_zero(SHARE + (WORD & 255)), 1);
    const v128_t SR0 = wasm_v128_load64_zero(SHARE + ((WORD >> 16) & 255));
    const v128_t BG = NEARESTLANES(wasm_f64x2_add(wasm_f64x2_mul(OWNBG, OWN), wasm_f64x2_mul(SBG, READ)), K);
    const v128_t R0 =
        wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_mul(OWNR0, OWN), wasm_f64x2_mul(SR0, READ)), K.WHOLETOP);
    const v128_t BYTES = wasm_v128_or(BG, wasm_i64x2_shl(R0, 16));
    wasm_v128_store32_lane(AT, wasm_i8x16_swizzle(BYTES, K.GATHER), 0);
}

[[gnu::noinline]] void BLENDLISTEDSIMD128(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT,
                                          const double* SHARE, double OWNR, double OWNG, double OWNB, int32_t L2) {
    const SIMD128CONSTANTS K = READSIMD128CONSTANTS();
    const v128_t OWNBG = wasm_f64x2_make(OWNB, OWNG);
    const v128_t OWNR0 = wasm_f64x2_make(OWNR, 0.0);
    const v128_t OWNBASE = wasm_f64x2_splat(COUNT);
    const v128_t READBASE = wasm_f64x2_splat(L2);
    for (int32_t N = 0; N < LISTED; ++N) {
        const v128_t CD = wasm_v128_load64_splat(CS + N);
        BLENDSIMD128WORD(AT[N], SHARE, OWNBG, OWNR0, wasm_f64x2_sub(OWNBASE, CD), wasm_f64x2_add(READBASE, CD), K);
    }
}

// Every point listed: the weights count down and up from COUNT and L2.
[[gnu::noinline]] void BLENDRUNSIMD128(uint32_t* const* AT, int32_t COUNT, const double* SHARE, double OWNR,
                                       double OWNG, double OWNB, int32_t L2) {
    const SIMD128CONSTANTS K = READSIMD128CONSTANTS();
    const v128_t OWNBG = wasm_f64x2_make(OWNB, OWNG);
    const v128_t OWNR0 = wasm_f64x2_make(OWNR, 0.0);
    v128_t OWN = wasm_f64x2_splat(COUNT);
    v128_t READ = wasm_f64x2_splat(L2);
    for (int32_t N = 0; N < COUNT; ++N) {
        BLENDSIMD128WORD(AT[N], SHARE, OWNBG, OWNR0, OWN, READ, K);
        OWN = wasm_f64x2_sub(OWN, K.ONE);
        READ = wasm_f64x2_add(READ, K.ONE);
    }
}
#endif

}  // namespace

void BLENDSTROKEPOINTS(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT, const double* SHARE,
                       double OWNR, double OWNG, double OWNB, int32_t L2) {
#if defined(__wasm_simd128__)
    if (POINTLISTINGINUSE() == POINTLISTINGSIMD128) {
        if (LISTED == COUNT) {
            BLENDRUNSIMD128(AT, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
        } else {
            BLENDLISTEDSIMD128(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
        }
        return;
    }
#endif
    if (LISTED == COUNT) {
        BLENDRUNPLAIN(AT, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    } else {
        BLENDLISTEDPLAIN(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    }
}
