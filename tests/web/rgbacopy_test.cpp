// The canvas's words as image data: inside the rectangle each word becomes
// the bytes red, green, blue and 255, in its own place; outside it nothing
// is written. Rectangles of every width from 1 to 9 at every offset from 0
// to 4 take both the four-pixel steps and the pixels one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rgbacopy.h"

namespace {

constexpr int32_t W = 13;
constexpr int32_t H = 4;
constexpr uint32_t UNTOUCHED = 0x5A5A5A5Au;

TEST(RgbaCopy, EachWordBecomesRedGreenBlueOpaqueInItsPlace) {
    std::vector<uint32_t> SOURCE(static_cast<size_t>(W) * H);
    for (size_t K = 0; K < SOURCE.size(); ++K) {
        // Every byte differs, and the top bytes are not all opaque.
        SOURCE[K] = static_cast<uint32_t>(K * 0x01030507u + 0x10203040u);
    }
    for (int32_t WIDTH = 1; WIDTH <= 9; ++WIDTH) {
        for (int32_t X = 0; X <= 4; ++X) {
            const DIRTYRECT RECT{X, 1, WIDTH, 2};
            std::vector<uint32_t> TARGET(SOURCE.size(), UNTOUCHED);
            COPYRGBA(SOURCE.data(), TARGET.data(), W, RECT);
            for (int32_t Y = 0; Y < H; ++Y) {
                for (int32_t I = 0; I < W; ++I) {
                    const size_t K = static_cast<size_t>(Y) * W + I;
                    const bool INSIDE = I >= RECT.X && I < RECT.X + RECT.WIDTH && Y >= RECT.Y &&
                                        Y < RECT.Y + RECT.HEIGHT;
                    unsigned char BYTES[4];
                    std::memcpy(BYTES, &TARGET[K], 4);
                    if (!INSIDE) {
                        ASSERT_EQ(TARGET[K], UNTOUCHED) << "(" << I << ", " << Y << ") outside " << X << "+" << WIDTH;
                        continue;
                    }
                    const uint32_t WORD = SOURCE[K];
                    ASSERT_EQ(BYTES[0], (WORD >> 16) & 255) << "red of (" << I << ", " << Y << ")";
                    ASSERT_EQ(BYTES[1], (WORD >> 8) & 255) << "green of (" << I << ", " << Y << ")";
                    ASSERT_EQ(BYTES[2], WORD & 255) << "blue of (" << I << ", " << Y << ")";
                    ASSERT_EQ(BYTES[3], 255) << "alpha of (" << I << ", " << Y << ")";
                }
            }
        }
    }
}

}  // namespace
