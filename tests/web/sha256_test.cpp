/*
 * Hashes messages with known SHA-256 digests through the start, add and hex calls, and expects the
 * same digest however the message is cut up.
 */
#include <gtest/gtest.h>

#include <string>

#include "sha256.h"

namespace {

// PIECE must not be 0, or the loop would never advance. An empty message makes no SHA256ADD call
// at all.
std::string HASHOF(const std::string& MESSAGE, size_t PIECE) {
    SHA256STATE STATE;
    SHA256START(STATE);
    for (size_t AT = 0; AT < MESSAGE.size(); AT += PIECE) {
        SHA256ADD(STATE, MESSAGE.data() + AT, MESSAGE.size() - AT < PIECE ? MESSAGE.size() - AT : PIECE);
    }
    // 64 hex digits and the closing zero.
    char HEX[65];
    SHA256HEX(STATE, HEX);
    return HEX;
}

// The standard's examples and lengths around the padding's edges, given
// whole and in pieces that cross the 64-byte blocks.
TEST(Sha256, KnownDigestsWholeAndInPieces) {
    // Padding adds at least 9 bytes: 55 just fit one 64-byte block, while the 56-letter message
    // needs a second.
    const struct {
        std::string MESSAGE;
        const char* DIGEST;
    } CASES[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& CASE : CASES) {
        for (size_t PIECE : {size_t{1000000}, size_t{54}, size_t{1}}) {
            // Skips a million one-byte calls.
            if (PIECE == 1 && CASE.MESSAGE.size() > 1000) continue;
            EXPECT_EQ(HASHOF(CASE.MESSAGE, PIECE), CASE.DIGEST) << CASE.MESSAGE.size() << " bytes in pieces of " << PIECE;
        }
    }
}

}  // namespace
