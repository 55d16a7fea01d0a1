#include "random.h"

namespace {

constexpr int32_t WORDS = 624;
constexpr int32_t MIDDLE = 397;
constexpr uint32_t MATRIX = 0x9908B0DFu;

uint32_t MT[WORDS];
int32_t POSITION = WORDS;

uint32_t TWIST(uint32_t UPPER, uint32_t LOWER, uint32_t DISTANT) {
    const uint32_t Y = (UPPER & 0x80000000u) | (LOWER & 0x7FFFFFFFu);
    return DISTANT ^ (Y >> 1) ^ ((Y & 1u) != 0 ? MATRIX : 0u);
}

// Recomputes all 624 words in place, in increasing order: words below K
// already hold their new values when a later K reads them. The three runs
// are the index ranges where (K + 1) and (K + 397) do or do not wrap
// around. Kept out of line so that the draw itself stays small.
[[gnu::noinline]] void REGENERATEBLOCK() {
    int32_t K = 0;
    for (; K < WORDS - MIDDLE; ++K) MT[K] = TWIST(MT[K], MT[K + 1], MT[K + MIDDLE]);
    for (; K < WORDS - 1; ++K) MT[K] = TWIST(MT[K], MT[K + 1], MT[K + MIDDLE - WORDS]);
    MT[WORDS - 1] = TWIST(MT[WORDS - 1], MT[0], MT[MIDDLE - 1]);
    POSITION = 0;
}

// The seed truncated toward zero to a signed 64-bit integer, low 32 bits.
// A seed that is not a number or lies beyond the 64-bit range gives the word
// 0, as the processor's own conversion (0x8000000000000000) would.
uint32_t SEEDWORD(double SEED) {
    if (!(SEED >= -9223372036854775808.0 && SEED < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(SEED)));
}

}  // namespace

void SEEDRANDOM(double SEED) {
    MT[0] = SEEDWORD(SEED);
    for (int32_t I = 1; I < WORDS; ++I) MT[I] = MT[I - 1] * 1664525u + 1013904223u;
    POSITION = WORDS;
}

void TAKERANDOMSTATE(RANDOMSTATE& INTO) {
    static_assert(sizeof INTO.MT == sizeof MT);
    for (int32_t I = 0; I < WORDS; ++I) INTO.MT[I] = MT[I];
    INTO.POSITION = POSITION;
}

void PUTRANDOMSTATE(const RANDOMSTATE& FROM) {
    for (int32_t I = 0; I < WORDS; ++I) MT[I] = FROM.MT[I];
    POSITION = FROM.POSITION;
}

double RANDOMUNIT() {
    if (POSITION == WORDS) [[unlikely]] REGENERATEBLOCK();
    uint32_t Y = MT[POSITION++];
    Y ^= Y >> 11;
    Y ^= (Y << 7) & 0x9D2C5680u;
    Y ^= (Y << 15) & 0xEFC60000u;
    Y ^= Y >> 18;
    return static_cast<double>(Y) * 0x1p-32;
}
