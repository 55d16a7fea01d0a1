#include "clockseed.h"

namespace {

// SplitMix64's finaliser: a bijection of 64-bit words that mixes well.
uint64_t MIX(uint64_t Z) {
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
}

}  // namespace

double CLOCKSEED(uint64_t NANOSECONDS, uint32_t PROCESSID) {
    const uint64_t WORD = MIX(MIX(NANOSECONDS) ^ (static_cast<uint64_t>(PROCESSID) * 0x9E3779B97F4A7C15ull));
    return static_cast<double>(static_cast<uint32_t>(WORD >> 32));
}
