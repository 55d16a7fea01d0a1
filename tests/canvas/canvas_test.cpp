// The canvas on a made canvas: the coordinate rule, pixel words, FILLBOX
// and the block layout that the presenter relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "canvas.h"
#include "errorstate.h"

namespace {

// The sides are unequal, so an offset worked out with width and height swapped lands on another
// pixel.
constexpr int32_t W = 13;
constexpr int32_t H = 9;
constexpr uint32_t BLACK = 0xFF000000u;

// The process makes its one W x H canvas once; every test and every case
// then starts from the initial content again.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override { RESTART(); }

    // The fill has to come after CANVASPTR: handing out the writable block drops the opaque flag,
    // and a fill of the whole canvas with an opaque colour brings it back. A failed ASSERT_EQ
    // leaves this function alone, not the test that called it.
    static void RESTART() {
        if (CANVASPTR() == nullptr) {
            ASSERT_EQ(OPENCANVAS(W, H), 0);
        }
        FILLBOX(0, 0, W, H, BLACK);
    }

    // Reads the block directly, so a check does not depend on GETPIXEL. Row J starts J * W words
    // in: (12, 8) is word 116, the last of 117. The call to CANVASPTR drops the opaque flag as a
    // side effect.
    static uint32_t WORDAT(int32_t I, int32_t J) {
        uint32_t WORD;
        std::memcpy(&WORD, static_cast<const unsigned char*>(CANVASPTR()) + (J * W + I) * 4, 4);
        return WORD;
    }

    // Pixels that differ from BLACK, as (i, j) pairs in row order.
    static std::vector<std::pair<int32_t, int32_t>> CHANGED() {
        // A pixel overwritten with BLACK itself does not show up here, so the tests draw in other
        // colours. The row order matters because whole lists are compared.
        std::vector<std::pair<int32_t, int32_t>> OUT;
        for (int32_t J = 0; J < H; ++J)
            for (int32_t I = 0; I < W; ++I)
                if (WORDAT(I, J) != BLACK) OUT.emplace_back(I, J);
        return OUT;
    }
};

TEST(CanvasIndex, FollowsTheCoordinateRule) {
    const float NAN_ = std::numeric_limits<float>::quiet_NaN();
    // Positive values are cut, so 2.9 gives 2. Negative ones go to the nearest whole number with
    // halves away from zero, so -0.3 gives 0 but -0.5 gives -1. Values beyond the int32_t range
    // stop at its ends, and a NaN of either sign gives INT32_MIN. 2147483520 is the largest float
    // below 2^31, so it still converts exactly.
    const struct {
        float V;
        int32_t INDEX;
    } CASES[] = {
        {2.9f, 2},    {2.5f, 2},     {0.7f, 0},     {0.0f, 0},   {-0.0f, 0},
        {-0.3f, 0},   {-0.5f, -1},   {-0.7f, -1},   {-2.5f, -3}, {7.0f, 7},
        {-4.0f, -4},  {W - 0.5f, W - 1},
        {3e9f, INT32_MAX},           {-3e9f, INT32_MIN},
        {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MIN},
        {NAN_, INT32_MIN},           {-NAN_, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MAX},
        {-std::numeric_limits<float>::infinity(), INT32_MIN},
    };
    for (const auto& CASE : CASES) EXPECT_EQ(CANVASINDEX(CASE.V), CASE.INDEX) << CASE.V;
}

TEST_F(Canvas, SetPixelLandsWhereTheRuleSaysOrNowhere) {
    const float NAN_ = std::numeric_limits<float>::quiet_NaN();
    // The left edge lies between -0.4, which still lands in column 0, and -0.5, which becomes -1
    // and misses. On the right, W - 0.5 is cut to the last column while W is already outside. One
    // bad coordinate is enough to stop the write.
    const struct {
        float X, Y;
        int32_t I, J;  // -1: nothing written
    } CASES[] = {
        {2.9f, 4.9f, 2, 4}, {-0.4f, 0.0f, 0, 0}, {-0.5f, 0.0f, -1, -1},
        {W - 0.5f, 0.0f, W - 1, 0}, {0.0f, H - 0.01f, 0, H - 1},
        {W, 0.0f, -1, -1}, {0.0f, H, -1, -1}, {-1.0f, 0.0f, -1, -1},
        {NAN_, 1.0f, -1, -1}, {1.0f, NAN_, -1, -1}, {3e9f, 1.0f, -1, -1}, {1.0f, -3e9f, -1, -1},
    };
    for (const auto& CASE : CASES) {
        // Without a fresh start, CHANGED would also list the pixels of earlier cases.
        RESTART();
        SETPIXEL(CASE.X, CASE.Y, 0xFF102030u);
        const auto DONE = CHANGED();
        if (CASE.I < 0) {
            EXPECT_TRUE(DONE.empty()) << CASE.X << "," << CASE.Y;
            EXPECT_EQ(GETPIXEL(CASE.X, CASE.Y), -1) << CASE.X << "," << CASE.Y;
        } else {
            ASSERT_EQ(DONE.size(), 1u) << CASE.X << "," << CASE.Y;
            EXPECT_EQ(DONE[0], std::make_pair(CASE.I, CASE.J)) << CASE.X << "," << CASE.Y;
            EXPECT_EQ(GETPIXEL(CASE.X, CASE.Y), static_cast<int32_t>(0xFF102030u));
        }
    }
}

TEST_F(Canvas, WordsOfAnyTopByteAreStoredUnchanged) {
    const uint32_t WORDS[] = {0xFF123456u, 0xFFFFFFFFu, 0x01ABCDEFu, 0x80000001u, 0xFE000000u, 0x00000000u};
    float X = 0;
    for (uint32_t WORD : WORDS) {
        // The pixel holds opaque black before each word goes in, so a write that blended or forced
        // the top byte would not read back equal.
        SETPIXEL(X, 1, 0xFF000000u);
        SETPIXEL(X, 1, WORD);
        EXPECT_EQ(static_cast<uint32_t>(GETPIXEL(X, 1)), WORD);
        EXPECT_EQ(WORDAT(static_cast<int32_t>(X), 1), WORD);
        X += 1;
    }
    // Column 0 holds 0xFF123456, whose top bit makes the signed result negative, here -15584170. A
    // negative result therefore does not by itself mean off the canvas.
    EXPECT_LT(GETPIXEL(0, 1), 0);
    EXPECT_EQ(GETPIXEL(1, 1), -1);  // white reads as off-canvas does
}

TEST_F(Canvas, BlockLayoutIsATopDownBitmap) {
    SETPIXEL(5, 3, 0xA1B2C3D4u);
    const auto* BYTES = static_cast<const unsigned char*>(CANVASPTR());
    // Three rows of 52 bytes plus five pixels of 4 bytes give offset 176. The lowest byte of the
    // word comes first in memory.
    const int32_t OFFSET = 3 * W * 4 + 4 * 5;
    EXPECT_EQ(BYTES[OFFSET + 0], 0xD4);  // blue
    EXPECT_EQ(BYTES[OFFSET + 1], 0xC3);  // green
    EXPECT_EQ(BYTES[OFFSET + 2], 0xB2);  // red
    EXPECT_EQ(BYTES[OFFSET + 3], 0xA1);  // top byte

    // Written straight into the block, read back unchanged: no copy elsewhere.
    const uint32_t POSITIVE = 0x00345678u, ZERO = 0;
    // These are the last and the first pixel of the block, at its two ends. Both words have a zero
    // top byte, so they read back as non-negative numbers.
    auto* BLOCK = static_cast<unsigned char*>(CANVASPTR());
    std::memcpy(BLOCK + (8 * W + 12) * 4, &POSITIVE, 4);
    std::memcpy(BLOCK + (0 * W + 0) * 4, &ZERO, 4);
    EXPECT_EQ(GETPIXEL(12, 8), 0x00345678);
    EXPECT_EQ(GETPIXEL(0, 0), 0);
}

TEST_F(Canvas, FillBoxCoversTheInclusiveClippedRectangle) {
    const float NAN_ = std::numeric_limits<float>::quiet_NaN();
    // Both corners belong to the box, so a far corner of (W, H) reaches one past the edge and is
    // clipped. Each corner follows the coordinate rule before clipping: 1.9 to 2.9 covers columns
    // 1 and 2, and -0.6 becomes -1 and is clipped to 0. A NaN corner must draw nothing, although
    // its index of INT32_MIN, if merely clipped, would give columns 0 to 4.
    const struct {
        const char* NAME;
        float X1, Y1, X2, Y2;
        int32_t I1, J1, I2, J2;  // expected rectangle; I1 > I2 for none
    } CASES[] = {
        {"corners in order", 2, 3, 5, 7, 2, 3, 5, 7},
        {"corners reversed", 5, 7, 2, 3, 2, 3, 5, 7},
        {"mixed corners", 5, 3, 2, 7, 2, 3, 5, 7},
        {"one pixel", 3, 3, 3, 3, 3, 3, 3, 3},
        {"far corner clipped", 0, 0, W, H, 0, 0, W - 1, H - 1},
        {"both sides clipped", -4, -4, 100, 100, 0, 0, W - 1, H - 1},
        {"fractions cut", 1.9f, 1.2f, 2.9f, 2.99f, 1, 1, 2, 2},
        {"rounded at or below zero", -0.4f, -0.6f, 0, 0, 0, 0, 0, 0},
        {"huge far corner", 10, 6, 3e9f, 3e9f, 10, 6, W - 1, H - 1},
        {"left of the canvas", -5, 0, -1, 4, 1, 0, 0, 0},
        {"below the canvas", 0, H, 4, H + 3, 1, 0, 0, 0},
        {"right of the canvas", W, 0, W + 2, 2, 1, 0, 0, 0},
        {"not a number", NAN_, 0, 4, 4, 1, 0, 0, 0},
    };
    for (const auto& CASE : CASES) {
        RESTART();
        FILLBOX(CASE.X1, CASE.Y1, CASE.X2, CASE.Y2, 0x7F00FF00u);
        std::vector<std::pair<int32_t, int32_t>> WANT;
        // The second condition keeps WANT empty for the cases marked with I1 = 1 and I2 = 0, whose
        // rows would otherwise still be walked.
        for (int32_t J = CASE.J1; J <= CASE.J2 && CASE.I1 <= CASE.I2; ++J)
            for (int32_t I = CASE.I1; I <= CASE.I2; ++I) WANT.emplace_back(I, J);
        // Comparing the full lists catches pixels left out as well as pixels drawn outside the
        // rectangle.
        EXPECT_EQ(CHANGED(), WANT) << CASE.NAME;
        for (const auto& [I, J] : WANT) EXPECT_EQ(WORDAT(I, J), 0x7F00FF00u) << CASE.NAME;
    }
}

TEST_F(Canvas, WhiteFillReadsEverywhereAsOffCanvas) {
    // White has all 32 bits set, which is -1 as a signed word, so GETPIXEL alone cannot tell a
    // white pixel from a missing one. The width check afterwards shows that the canvas is still
    // there.
    FILLBOX(0, 0, W, H, 0xFFFFFFFFu);
    for (int32_t J = 0; J < H; ++J)
        for (int32_t I = 0; I < W; ++I) ASSERT_EQ(GETPIXEL(I, J), -1);
    EXPECT_EQ(CANVASINFO().WIDTH, W);
}

// The stroke skips work while every word is opaque, so the flag must drop
// at the first word that is not and come back only with a whole opaque fill.
TEST_F(Canvas, KnowsWhileEveryWordIsOpaque) {
    // FLAG is -1 for opaque and 0 for not known to be opaque. The flag follows the operations, not
    // the pixels: CANVASPTR drops it before anything is written, and a fill that stops at column W
    // - 2 leaves it down even though it paints over the only translucent pixel. Operations that
    // fall wholly off the canvas do not change it.
    const struct {
        const char* NAME;
        void (*OPERATIONS)();
        int32_t FLAG;
    } CASES[] = {
        {"nothing done", [] {}, -1},
        {"opaque pixel", [] { SETPIXEL(2, 3, 0xFF123456u); }, -1},
        {"translucent pixel", [] { SETPIXEL(2, 3, 0xFE123456u); }, 0},
        {"transparent pixel", [] { SETPIXEL(W - 1, H - 1, 0x00000000u); }, 0},
        {"translucent pixel off the canvas", [] { SETPIXEL(-5, 3, 0x00123456u); }, -1},
        {"translucent box of one pixel", [] { FILLBOX(4, 4, 4, 4, 0x80FFFFFFu); }, 0},
        {"translucent box off the canvas", [] { FILLBOX(W, 0, W + 3, 3, 0x80FFFFFFu); }, -1},
        {"opaque box over part", [] { FILLBOX(1, 1, 5, 5, 0xFFFFFFFFu); }, -1},
        {"block handed out for writing", [] { (void)CANVASPTR(); }, 0},
        {"block handed out for reading", [] { (void)CANVASVIEW(); }, -1},
        {"translucent, then opaque over part",
         [] {
             SETPIXEL(2, 3, 0x10203040u);
             FILLBOX(0, 0, W - 2, H - 1, 0xFFFFFFFFu);
         },
         0},
        {"translucent, then opaque over the whole canvas",
         [] {
             SETPIXEL(2, 3, 0x10203040u);
             FILLBOX(0, 0, W - 1, H - 1, 0xFF000000u);
         },
         -1},
        {"written through the block, then opaque beyond every edge",
         [] {
             static_cast<uint32_t*>(CANVASPTR())[5] = 0x01020304u;
             FILLBOX(-3, -3, W + 5, H + 5, 0xFFFFFFFFu);
         },
         -1},
        {"translucent over the whole canvas", [] { FILLBOX(0, 0, W, H, 0x7F000000u); }, 0},
    };
    for (const auto& CASE : CASES) {
        RESTART();
        // This confirms that the case starts with the flag up. WORDAT and CHANGED must stay out of
        // this loop, since they call CANVASPTR and would drop the flag themselves.
        ASSERT_EQ(CANVASOPAQUE(), -1) << CASE.NAME;
        CASE.OPERATIONS();
        EXPECT_EQ(CANVASOPAQUE(), CASE.FLAG) << CASE.NAME;
    }
}

}  // namespace
