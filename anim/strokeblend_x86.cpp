// The x86-64 drawing pass: SSE2 forms, and AVX2 forms beside the AVX2
// listing.
#include "strokeblend.h"

#include <immintrin.h>

#include "canvas.h"
#include "particle.h"
#include "rounding.h"
#include "strokeblendplain.h"
#include "strokepoints.h"

#if !VELMORA_X86CORE
#error "the x86-64 core is built only where corepath.h chooses it"
#endif

#pragma GCC poison rand srand

namespace {

// Each form is a procedure of its own, so that its few values stay in
// registers. The stroke of the step before covered nearly the same pixels,
// so their lines are at hand without prefetching.

// The blended word, opaque, goes to the canvas straight from the vector
// register, not through a general one. An aligned 32-bit store is
// single-copy atomic on x86-64, so it is the relaxed atomic store that
// WRITEWORD makes; ThreadSanitizer, which sees only the atomic built-ins,
// gets WRITEWORD itself.
[[gnu::always_inline]] inline void STOREWORD(uint32_t* AT, __m128i WORD) {
#if defined(__SANITIZE_THREAD__)
    WRITEWORD(AT, static_cast<uint32_t>(_mm_cvtsi128_si32(WORD)));
#else
    _mm_storeu_si32(AT, WORD);
#endif
}

[[gnu::always_inline]] inline void STOREOPAQUE(uint32_t* AT, __m128i WORD) {
    STOREWORD(AT, _mm_or_si128(WORD, _mm_set1_epi32(static_cast<int32_t>(OPAQUEBLACK))));
}

// Any list, point by point.
[[gnu::noinline]] void BLENDLISTEDSSE2(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT,
                                       const double* SHARE, double OWNR, double OWNG, double OWNB, int32_t L2) {
    BLENDPLAINLISTED(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
}

// Every point listed: the weights count down and up from COUNT and L2.
// Blue and green go through the packed instructions together, lane for
// lane the same products, sums and rounding as the scalar ones. Each
// channel's result lies in 0..255 (a weighted mean of two channel values),
// so the saturating packs only gather the three bytes; the fourth lane's
// byte lands under the opaque top byte.
[[gnu::noinline]] void BLENDRUNSSE2(uint32_t* const* AT, int32_t COUNT, const double* SHARE, double OWNR,
                                    double OWNG, double OWNB, int32_t L2) {
    const __m128d OWNBG = _mm_set_pd(OWNG, OWNB);
    const __m128d OWNRR = _mm_set1_pd(OWNR);
    const __m128d ONE = _mm_set1_pd(1.0);
    __m128d OWN = _mm_set1_pd(COUNT);
    __m128d READ = _mm_set1_pd(L2);
    for (int32_t K = 0; K < COUNT; ++K) {
        const uint32_t WORD = READWORD(AT[K]);
        const __m128d SBG = _mm_loadh_pd(_mm_load_sd(SHARE + (WORD & 255)), SHARE + ((WORD >> 8) & 255));
        const __m128d SR = _mm_load_sd(SHARE + ((WORD >> 16) & 255));
        const __m128d BG = _mm_add_pd(_mm_mul_pd(OWNBG, OWN), _mm_mul_pd(SBG, READ));
        const __m128d R = _mm_add_sd(_mm_mul_sd(OWNRR, OWN), _mm_mul_sd(SR, READ));
        const __m128i BGR = _mm_unpacklo_epi64(_mm_cvtpd_epi32(BG), _mm_cvtpd_epi32(R));
        STOREOPAQUE(AT[K], _mm_packus_epi16(_mm_packs_epi32(BGR, BGR), BGR));
        OWN = _mm_sub_pd(OWN, ONE);
        READ = _mm_add_pd(READ, ONE);
    }
}

// The three channels of one point in the lanes of one register: blue,
// green, red and a fourth lane whose table share is 0. GATHER takes the
// low bytes of the lanes it names.
[[gnu::target("avx2")]] inline __m128i BLENDWORDAVX2(uint32_t WORD, const double* SHARE, __m256d OWNBGR,
                                                    __m256d OWN, __m256d READ, __m128i GATHER) {
    // The word's bytes as 64-bit indices, which need no widening.
    const uint64_t BYTES = WORD;
    const __m128d SBG = _mm_loadh_pd(_mm_load_sd(SHARE + (BYTES & 255)), SHARE + ((BYTES >> 8) & 255));
    const __m128d SR = _mm_load_sd(SHARE + ((BYTES >> 16) & 255));
    const __m256d S = _mm256_insertf128_pd(_mm256_castpd128_pd256(SBG), SR, 1);
    const __m256d BGR = _mm256_add_pd(_mm256_mul_pd(OWNBGR, OWN), _mm256_mul_pd(S, READ));
    return _mm_shuffle_epi8(_mm256_cvtpd_epi32(BGR), GATHER);
}

// The three channel bytes and a zero top byte.
[[gnu::target("avx2")]] inline __m128i GATHERBGR() {
    return _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, 4, 0);
}

[[gnu::noinline, gnu::target("avx2")]] void BLENDLISTEDAVX2(uint32_t* const* AT, const double* CS, int32_t LISTED,
                                                            int32_t COUNT, const double* SHARE, double OWNR,
                                                            double OWNG, double OWNB, int32_t L2) {
    const __m256d OWNBGR = _mm256_set_pd(0.0, OWNR, OWNG, OWNB);
    const __m256d OWNBASE = _mm256_set1_pd(COUNT);
    const __m256d READBASE = _mm256_set1_pd(L2);
    for (int32_t K = 0; K < LISTED; ++K) {
        const __m256d CD = _mm256_broadcast_sd(CS + K);
        const uint32_t WORD = READWORD(AT[K]);
        STOREOPAQUE(AT[K], BLENDWORDAVX2(WORD, SHARE, OWNBGR, _mm256_sub_pd(OWNBASE, CD),
                                         _mm256_add_pd(READBASE, CD), GATHERBGR()));
    }
}

// The fourth lane is 255 x 1 + 0 x READ = 255 at every point (its weight
// stays 1), so its low byte is the opaque top byte of the word and the
// word is stored as it comes, one step shorter on the way from the read
// to the write.
[[gnu::noinline, gnu::target("avx2")]] void BLENDRUNAVX2(uint32_t* const* AT, int32_t COUNT, const double* SHARE,
                                                         double OWNR, double OWNG, double OWNB, int32_t L2) {
    const __m128i GATHER = _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 12, 8, 4, 0);
    const __m256d OWNBGR = _mm256_set_pd(255.0, OWNR, OWNG, OWNB);
    const __m256d ONE = _mm256_set_pd(0.0, 1.0, 1.0, 1.0);
    __m256d OWN = _mm256_set_pd(1.0, COUNT, COUNT, COUNT);
    __m256d READ = _mm256_set1_pd(L2);
    for (int32_t K = 0; K < COUNT; ++K) {
        const uint32_t WORD = READWORD(AT[K]);
        STOREWORD(AT[K], BLENDWORDAVX2(WORD, SHARE, OWNBGR, OWN, READ, GATHER));
        OWN = _mm256_sub_pd(OWN, ONE);
        READ = _mm256_add_pd(READ, ONE);
    }
}

}  // namespace

void BLENDSTROKEPOINTS(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT, const double* SHARE,
                       double OWNR, double OWNG, double OWNB, int32_t L2) {
    const bool AVX2 = POINTLISTINGINUSE() == POINTLISTINGAVX2;
    if (LISTED == COUNT) {
        if (AVX2) {
            BLENDRUNAVX2(AT, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
        } else {
            BLENDRUNSSE2(AT, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
        }
    } else if (AVX2) {
        BLENDLISTEDAVX2(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    } else {
        BLENDLISTEDSSE2(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    }
}
