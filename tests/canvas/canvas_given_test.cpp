// A canvas made in a block that the caller gives (OPENCANVASIN): refusals
// make nothing; once made, the canvas is that block, filled with the initial
// content, and nothing is written outside it.
#include <gtest/gtest.h>

#include <cstdint>

#include "canvas.h"
#include "errornumbers.h"
#include "errorstate.h"

namespace {

constexpr int32_t W = 8;
constexpr int32_t H = 4;
constexpr int32_t GUARD = 4;  // words before and after the block
constexpr uint32_t GUARDWORD = 0xA5A5A5A5u;

alignas(16) uint32_t STORAGE[GUARD + W * H + GUARD];

TEST(CanvasGiven, RefusalsFirstThenTheGivenBlockIsTheCanvas) {
    for (uint32_t& WORD : STORAGE) WORD = GUARDWORD;
    uint32_t* BLOCK = STORAGE + GUARD;

    // Refused: no block, a block off the 16-byte boundary, a bad size.
    const struct {
        const char* NAME;
        int32_t WIDTH, HEIGHT;
        void* BLOCK;
    } REFUSED[] = {
        {"null block", W, H, nullptr},
        {"misaligned block", W, H, reinterpret_cast<char*>(BLOCK) + 4},
        {"width 0", 0, H, BLOCK},
        {"height -1", W, -1, BLOCK},
    };
    for (const auto& CASE : REFUSED) {
        THREADERRORSTATE().ERRORNUMBER = 0;
        EXPECT_EQ(OPENCANVASIN(CASE.WIDTH, CASE.HEIGHT, CASE.BLOCK), ERRORILLEGALCALL) << CASE.NAME;
        EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, ERRORILLEGALCALL) << CASE.NAME;
        EXPECT_EQ(CANVASPTR(), nullptr) << CASE.NAME;
    }
    for (const uint32_t WORD : STORAGE) ASSERT_EQ(WORD, GUARDWORD) << "a refusal wrote into the block";

    ASSERT_EQ(OPENCANVASIN(W, H, BLOCK), 0);
    EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, 0);
    EXPECT_EQ(CANVASPTR(), static_cast<void*>(BLOCK));
    EXPECT_EQ(CANVASINFO().WIDTH, W);
    EXPECT_EQ(CANVASINFO().HEIGHT, H);
    for (int32_t K = 0; K < W * H; ++K) EXPECT_EQ(BLOCK[K], 0xFF000000u) << K;

    SETPIXEL(3.0f, 2.0f, 0xFF123456u);
    EXPECT_EQ(BLOCK[2 * W + 3], 0xFF123456u);
    BLOCK[1 * W + 5] = 0x00ABCDEFu;
    EXPECT_EQ(GETPIXEL(5.0f, 1.0f), 0x00ABCDEF);

    FILLBOX(-10.0f, -10.0f, 100.0f, 100.0f, 0xFFFFFFFFu);
    for (int32_t K = 0; K < W * H; ++K) EXPECT_EQ(BLOCK[K], 0xFFFFFFFFu) << K;
    for (int32_t K = 0; K < GUARD; ++K) {
        EXPECT_EQ(STORAGE[K], GUARDWORD) << "before the block, word " << K;
        EXPECT_EQ(STORAGE[GUARD + W * H + K], GUARDWORD) << "after the block, word " << K;
    }
}

}  // namespace
