/*
 * Builds the temporary path from the target's text and mixes one nonce into the next; neither
 * function keeps state or touches the disk.
 */
#include "tempname.h"

std::string TEMPPATHBESIDE(const std::string& TARGET, uint64_t NONCE, const char* SEPARATORS) {
    const size_t LAST = TARGET.find_last_of(SEPARATORS);
    const std::string FOLDER = LAST == std::string::npos ? std::string() : TARGET.substr(0, LAST + 1);
    static const char HEX[] = "0123456789abcdef";
    std::string DIGITS(16, '0');
    for (int32_t K = 15; K >= 0; --K) {
        // Filled from the lowest digit: 0x2a ends in 2a after fourteen zeros.
        DIGITS[static_cast<size_t>(K)] = HEX[NONCE & 15u];
        NONCE >>= 4;
    }
    return FOLDER + ".velmora-render-" + DIGITS + ".tmp";
}

uint64_t NEXTNONCE(uint64_t NONCE) {
    // The splitmix64 step: every input bit reaches every output bit.
    uint64_t Z = NONCE + 0x9E3779B97F4A7C15u;
    // Each step is invertible, so different nonces stay different.
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9u;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBu;
    return Z ^ (Z >> 31);
}
