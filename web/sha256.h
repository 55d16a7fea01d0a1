// SHA-256 (FIPS 180-4) of a message given in pieces, for the hash of the
// page's BMP file: its header and then its canvas block, without a copy of
// the whole file.
//
// SHA256START, then SHA256ADD for every piece in order, then SHA256HEX for
// the digest as 64 lower-case hexadecimal digits. Portable, no allocation.
#pragma once
#include <cstddef>
#include <cstdint>

struct SHA256STATE {
    uint32_t H[8];
    uint64_t LENGTH;  // bytes added so far
    unsigned char BLOCK[64];
    int32_t USED;     // bytes waiting in BLOCK
};

void SHA256START(SHA256STATE& STATE);
void SHA256ADD(SHA256STATE& STATE, const void* BYTES, size_t COUNT);
// HEX receives 64 digits and a terminating NUL.
void SHA256HEX(SHA256STATE& STATE, char (&HEX)[65]);
