/*
 * Computes SHA-256 over a message that arrives in pieces of any length. SHA256ADD feeds whole
 * 64-byte blocks to COMPRESS, which folds each into H, and keeps the remainder in BLOCK for the
 * next call. SHA256HEX pads through the same path and then prints H, so it changes the state:
 * SHA256START must run before another message.
 */
#include "sha256.h"

#include <cstring>

namespace {

constexpr uint32_t ROUNDCONSTANTS[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t INITIALHASH[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// BY must lie between 1 and 31, since a shift by 32 is undefined; the callers here use 2 to 25.
uint32_t ROTATE(uint32_t V, int32_t BY) { return (V >> BY) | (V << (32 - BY)); }

void COMPRESS(uint32_t (&H)[8], const unsigned char* BLOCK) {
    uint32_t W[64];
    for (int32_t T = 0; T < 16; ++T) {
        // Builds big-endian words whatever the host's byte order: bytes 61 62 63 80 in hex become
        // 0x61626380.
        W[T] = static_cast<uint32_t>(BLOCK[4 * T]) << 24 | static_cast<uint32_t>(BLOCK[4 * T + 1]) << 16 |
               static_cast<uint32_t>(BLOCK[4 * T + 2]) << 8 | static_cast<uint32_t>(BLOCK[4 * T + 3]);
    }
    for (int32_t T = 16; T < 64; ++T) {
        const uint32_t S0 = ROTATE(W[T - 15], 7) ^ ROTATE(W[T - 15], 18) ^ (W[T - 15] >> 3);
        const uint32_t S1 = ROTATE(W[T - 2], 17) ^ ROTATE(W[T - 2], 19) ^ (W[T - 2] >> 10);
        W[T] = W[T - 16] + S0 + W[T - 7] + S1;
    }
    uint32_t A = H[0], B = H[1], C = H[2], D = H[3], E = H[4], F = H[5], G = H[6], K = H[7];
    for (int32_t T = 0; T < 64; ++T) {
        const uint32_t T1 = K + (ROTATE(E, 6) ^ ROTATE(E, 11) ^ ROTATE(E, 25)) + ((E & F) ^ (~E & G)) +
                            ROUNDCONSTANTS[T] + W[T];
        const uint32_t T2 = (ROTATE(A, 2) ^ ROTATE(A, 13) ^ ROTATE(A, 22)) + ((A & B) ^ (A & C) ^ (B & C));
        // The order matters: each variable takes its neighbour's old value, so E must read D
        // before D is overwritten, and A comes last.
        K = G;
        G = F;
        F = E;
        E = D + T1;
        D = C;
        C = B;
        B = A;
        A = T1 + T2;
    }
    H[0] += A, H[1] += B, H[2] += C, H[3] += D, H[4] += E, H[5] += F, H[6] += G, H[7] += K;
}

}  // namespace

void SHA256START(SHA256STATE& STATE) {
    std::memcpy(STATE.H, INITIALHASH, sizeof INITIALHASH);
    STATE.LENGTH = 0;
    STATE.USED = 0;
}

void SHA256ADD(SHA256STATE& STATE, const void* BYTES, size_t COUNT) {
    const unsigned char* AT = static_cast<const unsigned char*>(BYTES);
    STATE.LENGTH += COUNT;
    if (STATE.USED > 0) {
        const size_t TAKE = COUNT < static_cast<size_t>(64 - STATE.USED) ? COUNT : static_cast<size_t>(64 - STATE.USED);
        std::memcpy(STATE.BLOCK + STATE.USED, AT, TAKE);
        STATE.USED += static_cast<int32_t>(TAKE);
        AT += TAKE;
        COUNT -= TAKE;
        // The piece ran out before the block filled; going on would overwrite the start of BLOCK
        // and lose the waiting bytes.
        if (STATE.USED < 64) return;
        COMPRESS(STATE.H, STATE.BLOCK);
        STATE.USED = 0;
    }
    // Whole blocks are hashed straight from the caller's memory; fewer than 64 bytes remain for
    // BLOCK.
    for (; COUNT >= 64; AT += 64, COUNT -= 64) COMPRESS(STATE.H, AT);
    std::memcpy(STATE.BLOCK, AT, COUNT);
    STATE.USED = static_cast<int32_t>(COUNT);
}

void SHA256HEX(SHA256STATE& STATE, char (&HEX)[65]) {
    // Taken before padding, because SHA256ADD also counts the padding in LENGTH.
    const uint64_t BITS = STATE.LENGTH * 8;
    unsigned char PADDING[72] = {0x80};
    // ZEROS includes the 0x80 byte and leaves 8 bytes for the length. With USED 3 it is 53, ending
    // at byte 64; with USED 56 it is 64, ending at byte 128 and filling all 72 bytes of PADDING.
    const size_t ZEROS = static_cast<size_t>((STATE.USED < 56 ? 56 : 120) - STATE.USED);
    for (int32_t K = 0; K < 8; ++K) PADDING[ZEROS + K] = static_cast<unsigned char>(BITS >> (56 - 8 * K));
    SHA256ADD(STATE, PADDING, ZEROS + 8);
    constexpr char DIGITS[] = "0123456789abcdef";
    for (int32_t K = 0; K < 32; ++K) {
        // Takes the bytes of each word from the top down: K = 5 reads H[1] shifted right by 16.
        const uint32_t BYTE = STATE.H[K / 4] >> (24 - 8 * (K % 4)) & 0xFF;
        HEX[2 * K] = DIGITS[BYTE >> 4];
        HEX[2 * K + 1] = DIGITS[BYTE & 15];
    }
    HEX[64] = '\0';
}
