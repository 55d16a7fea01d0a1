#include "rgbacopy.h"

#include <cstddef>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

// Memory is little-endian in WebAssembly and on every processor built for:
// the word 0xFFBBGGRR is the bytes red, green, blue, 255.
uint32_t RGBAWORD(uint32_t WORD) {
    return 0xFF000000u | (WORD & 0x0000FF00u) | ((WORD >> 16) & 0xFFu) | ((WORD & 0xFFu) << 16);
}

void COPYROW(const uint32_t* FROM, uint32_t* TO, int32_t COUNT) {
    int32_t K = 0;
#if defined(__wasm_simd128__)
    // Bytes blue, green, red, top of each word to red, green, blue, top,
    // the top then set.
    const v128_t TOP = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
    for (; K + 4 <= COUNT; K += 4) {
        const v128_t WORDS = wasm_v128_load(FROM + K);
        const v128_t TURNED = wasm_i8x16_shuffle(WORDS, WORDS, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        wasm_v128_store(TO + K, wasm_v128_or(TURNED, TOP));
    }
#endif
    for (; K < COUNT; ++K) TO[K] = RGBAWORD(FROM[K]);
}

}  // namespace

void COPYRGBA(const uint32_t* SOURCE, uint32_t* TARGET, int32_t WIDTH, const DIRTYRECT& RECT) {
    for (int32_t Y = RECT.Y; Y < RECT.Y + RECT.HEIGHT; ++Y) {
        const size_t AT = static_cast<size_t>(Y) * static_cast<size_t>(WIDTH) + static_cast<size_t>(RECT.X);
        COPYROW(SOURCE + AT, TARGET + AT, RECT.WIDTH);
    }
}
