// The x86-64 listings: four points at a time, with SSE2 or AVX2.
#include <immintrin.h>

#include <cstring>

#include "canvas.h"
#include "rounding.h"
#include "strokepointforms.h"
#include "strokepoints.h"

#if !VELMORA_X86CORE
#error "the x86-64 core is built only where corepath.h chooses it"
#endif

#pragma GCC poison rand srand

namespace {

// The four points of one group have been stored at AT + N and CS + N, the
// lanes set in INSIDE lying on the canvas. A group lies wholly on the canvas
// or wholly off it but where the stroke crosses an edge or ends, so INSIDE
// is nearly always a run of lanes from the first (the stored entries are
// then the list already, and the count moves on past them); otherwise the
// entries of the lanes on the canvas are moved together. The length of the
// run is the number of trailing ones.
inline int32_t KEEPINSIDE(int32_t INSIDE, int32_t N, uint32_t** AT, double* CS) {
    if ((INSIDE & (INSIDE + 1)) == 0) [[likely]] return N + __builtin_ctz(~INSIDE);
    uint32_t* WORDS[4];
    double CDS[4];
    std::memcpy(WORDS, AT + N, sizeof WORDS);
    std::memcpy(CDS, CS + N, sizeof CDS);
    for (int32_t K = 0; K < 4; ++K) {
        AT[N] = WORDS[K];
        CS[N] = CDS[K];
        N += (INSIDE >> K) & 1;
    }
    return N;
}

// Unsigned V < BOUND in each 32-bit lane, by the signed comparison of both
// with their top bits flipped; a coordinate of INT32_MIN (out of range)
// lands outside like any negative one.
inline __m128i BELOW(__m128i V, __m128i FLIPPEDBOUND) {
    return _mm_cmplt_epi32(_mm_xor_si128(V, _mm_set1_epi32(INT32_MIN)), FLIPPEDBOUND);
}

// WHOLE: every point lies on the canvas, so none is tested, CS is left
// alone and the count moves on by four each group (the last group's spare
// entries lie past the count). Inlined into each form with WHOLE constant.
[[gnu::always_inline]] inline int32_t LISTSSE2POINTS(double CA, double SA, double PX, double PY, int32_t COUNT,
                                                     uint32_t** AT, double* CS, bool WHOLE) {
    const __m128d CA2 = _mm_set1_pd(CA), SA2 = _mm_set1_pd(SA);
    const __m128d PX2 = _mm_set1_pd(PX), PY2 = _mm_set1_pd(PY);
    const __m128i WBOUND = _mm_set1_epi32(CANVAS.WIDTH ^ INT32_MIN);
    const __m128i HBOUND = _mm_set1_epi32(CANVAS.HEIGHT ^ INT32_MIN);
    const __m128i COUNT4 = _mm_set1_epi32(COUNT);
    const __m128i WIDTH64 = _mm_set1_epi64x(CANVAS.WIDTH);
    const __m128i BASE = _mm_set1_epi64x(reinterpret_cast<int64_t>(CANVAS.BLOCK));
    const __m128i ZERO = _mm_setzero_si128();
    __m128d LOW = _mm_set_pd(1.0, 0.0);
    __m128d HIGH = _mm_set_pd(3.0, 2.0);
    __m128i CI = _mm_set_epi32(3, 2, 1, 0);
    int32_t N = 0;
    for (int32_t C = 0; C < COUNT; C += 4) {
        const __m128i X = _mm_unpacklo_epi64(_mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(CA2, LOW), PX2)),
                                             _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(CA2, HIGH), PX2)));
        const __m128i Y = _mm_unpacklo_epi64(_mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(SA2, LOW), PY2)),
                                             _mm_cvtpd_epi32(_mm_add_pd(_mm_mul_pd(SA2, HIGH), PY2)));
        // Word index Y x width + X in 64 bits, two lanes at a time.
        const __m128i INDEXLOW = _mm_add_epi64(_mm_mul_epu32(_mm_unpacklo_epi32(Y, ZERO), WIDTH64),
                                               _mm_unpacklo_epi32(X, ZERO));
        const __m128i INDEXHIGH = _mm_add_epi64(_mm_mul_epu32(_mm_unpackhi_epi32(Y, ZERO), WIDTH64),
                                                _mm_unpackhi_epi32(X, ZERO));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AT + N), _mm_add_epi64(BASE, _mm_slli_epi64(INDEXLOW, 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AT + N + 2), _mm_add_epi64(BASE, _mm_slli_epi64(INDEXHIGH, 2)));
        if (WHOLE) {
            N += 4;
        } else {
            const __m128i INSIDE = _mm_and_si128(_mm_and_si128(BELOW(X, WBOUND), BELOW(Y, HBOUND)),
                                                 _mm_cmplt_epi32(CI, COUNT4));
            _mm_storeu_pd(CS + N, LOW);
            _mm_storeu_pd(CS + N + 2, HIGH);
            N = KEEPINSIDE(_mm_movemask_ps(_mm_castsi128_ps(INSIDE)), N, AT, CS);
        }
        LOW = _mm_add_pd(LOW, _mm_set1_pd(4.0));
        HIGH = _mm_add_pd(HIGH, _mm_set1_pd(4.0));
        CI = _mm_add_epi32(CI, _mm_set1_epi32(4));
    }
    return WHOLE ? COUNT : N;
}

int32_t LISTSSE2(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS, bool WHOLE) {
    if (WHOLE) return LISTSSE2POINTS(CA, SA, PX, PY, COUNT, AT, CS, true);
    return LISTSSE2POINTS(CA, SA, PX, PY, COUNT, AT, CS, false);
}

[[gnu::target("avx2"), gnu::always_inline]] inline int32_t LISTAVX2POINTS(double CA, double SA, double PX, double PY,
                                                                          int32_t COUNT, uint32_t** AT, double* CS,
                                                                          bool WHOLE) {
    const __m256d CA4 = _mm256_set1_pd(CA), SA4 = _mm256_set1_pd(SA);
    const __m256d PX4 = _mm256_set1_pd(PX), PY4 = _mm256_set1_pd(PY);
    const __m128i WBOUND = _mm_set1_epi32(CANVAS.WIDTH ^ INT32_MIN);
    const __m128i HBOUND = _mm_set1_epi32(CANVAS.HEIGHT ^ INT32_MIN);
    const __m128i COUNT4 = _mm_set1_epi32(COUNT);
    const __m256i WIDTH64 = _mm256_set1_epi64x(CANVAS.WIDTH);
    const __m256i BASE = _mm256_set1_epi64x(reinterpret_cast<int64_t>(CANVAS.BLOCK));
    __m256d CD = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    __m128i CI = _mm_set_epi32(3, 2, 1, 0);
    int32_t N = 0;
    if (WHOLE) {
        // Every coordinate is on the canvas, so the whole numbers stay
        // doubles (rounded to nearest, ties to even, as the conversion
        // does): 4 x (Y x width + X) is below 2^34, exact, and added to 2^52
        // it is the low bits of that double; the block's address minus
        // 2^52's bits, added to those bits, makes the word's address. Fewer
        // instructions than converting and widening the coordinates.
        const __m256d WIDTH4 = _mm256_set1_pd(4.0 * CANVAS.WIDTH);
        const __m256d FOUR = _mm256_set1_pd(4.0);
        const __m256d TWO52 = _mm256_set1_pd(4503599627370496.0);
        const __m256i BASELESS = _mm256_sub_epi64(BASE, _mm256_castpd_si256(TWO52));
        constexpr int NEAREST = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
        for (int32_t C = 0; C < COUNT; C += 4) {
            const __m256d X = _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(CA4, CD), PX4), NEAREST);
            const __m256d Y = _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(SA4, CD), PY4), NEAREST);
            const __m256d OFFSET = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(Y, WIDTH4), _mm256_mul_pd(X, FOUR)), TWO52);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(AT + N),
                                _mm256_add_epi64(BASELESS, _mm256_castpd_si256(OFFSET)));
            N += 4;
            CD = _mm256_add_pd(CD, _mm256_set1_pd(4.0));
        }
        return COUNT;
    }
    for (int32_t C = 0; C < COUNT; C += 4) {
        const __m128i X = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(CA4, CD), PX4));
        const __m128i Y = _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(SA4, CD), PY4));
        const __m256i INDEX = _mm256_add_epi64(_mm256_mul_epu32(_mm256_cvtepu32_epi64(Y), WIDTH64),
                                               _mm256_cvtepu32_epi64(X));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(AT + N), _mm256_add_epi64(BASE, _mm256_slli_epi64(INDEX, 2)));
        const __m128i INSIDE = _mm_and_si128(_mm_and_si128(BELOW(X, WBOUND), BELOW(Y, HBOUND)),
                                             _mm_cmplt_epi32(CI, COUNT4));
        _mm256_storeu_pd(CS + N, CD);
        N = KEEPINSIDE(_mm_movemask_ps(_mm_castsi128_ps(INSIDE)), N, AT, CS);
        CD = _mm256_add_pd(CD, _mm256_set1_pd(4.0));
        CI = _mm_add_epi32(CI, _mm_set1_epi32(4));
    }
    return N;
}

[[gnu::target("avx2")]] int32_t LISTAVX2(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT,
                                         double* CS, bool WHOLE) {
    if (WHOLE) return LISTAVX2POINTS(CA, SA, PX, PY, COUNT, AT, CS, true);
    return LISTAVX2POINTS(CA, SA, PX, PY, COUNT, AT, CS, false);
}

}  // namespace

POINTLISTERPROC POINTLISTER(int32_t WHICH) {
    if (WHICH == POINTLISTINGSSE2) return LISTSSE2;
    if (WHICH == POINTLISTINGAVX2 && __builtin_cpu_supports("avx2")) return LISTAVX2;
    return nullptr;
}
