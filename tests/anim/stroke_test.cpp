// The ribbon stroke: the blend along the scan, the spine dot, points off the
// canvas, and the width walk.
#include <gtest/gtest.h>

#include <cmath>

#include "animtesting.h"
#include "stroke.h"

namespace {

constexpr int32_t W = 32;
constexpr int32_t H = 12;

// A particle of colour (210, 90, 40) whose stroke runs along row 5 to the
// right (heading a quarter turn back, so the stroke direction is exactly 0).
PARTICLE& PLACEPARTICLE(RUNSTATE& STATE, double X, double Y) {
    PARTICLE& P = STATE.SEED[0];
    P = PARTICLE{};
    P.X = X;
    P.Y = Y;
    P.A = -QUARTERTURN;
    P.R = 210;
    P.G = 90;
    P.B = 40;
    P.V = 0.1;
    P.S = 14;
    return P;
}

TEST(Stroke, BlendsIntoWhiteThenWritesWhiteBackAndDotsTheSpine) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    // At X 4.6 point 0 of the scan rounds to column 5 while the dot lands on
    // column 4, so every point of the scan stays visible.
    PLACEPARTICLE(STATE, 4.6, 5.0);
    SCANSTROKE(STATE, 14);

    EXPECT_EQ(STATE.L, 14);
    EXPECT_EQ(STATE.L2, 10);
    const uint32_t EXPECTEDROW[] = {
        OPAQUEBLACK,                // the spine dot, column 4
        OPAQUERGB(242, 208, 194), OPAQUERGB(245, 220, 209),
        OPAQUERGB(249, 231, 224), OPAQUERGB(252, 243, 240),
    };
    for (int32_t J = 0; J < H; ++J) {
        for (int32_t I = 0; I < W; ++I) {
            uint32_t EXPECTED = OPAQUEWHITE;
            if (J == 5 && I >= 4 && I <= 8) EXPECTED = EXPECTEDROW[I - 4];
            EXPECT_EQ(PIXELWORD(I, J), EXPECTED) << "pixel " << I << ", " << J;
        }
    }
    // The last point of the scan, column 19, is what main's variables hold.
    EXPECT_EQ(STATE.X, 19);
    EXPECT_EQ(STATE.Y, 5);
    EXPECT_EQ(STATE.N, -1);
    EXPECT_EQ(STATE.C, 15);
    EXPECT_EQ(STATE.C2, 14);
    EXPECT_EQ(STATE.R1, 255);
    EXPECT_EQ(STATE.G1, 255);
    EXPECT_EQ(STATE.B1, 255);
}

TEST(Stroke, DotCoversPointZeroWhereBothRulesAgree) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    PLACEPARTICLE(STATE, 5.0, 5.0);
    SCANSTROKE(STATE, 14);
    EXPECT_EQ(PIXELWORD(5, 5), OPAQUEBLACK);
    EXPECT_EQ(PIXELWORD(6, 5), OPAQUERGB(245, 220, 209));
    EXPECT_EQ(PIXELWORD(4, 5), OPAQUEWHITE);
}

TEST(Stroke, PaintsOverBlackNearItsStartAndLeavesTheOuterBlack) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEBLACK));
    PLACEPARTICLE(STATE, 4.6, 5.0);
    SCANSTROKE(STATE, 14);
    EXPECT_EQ(PIXELWORD(5, 5), OPAQUERGB(60, 26, 11));
    for (int32_t I = 9; I <= 19; ++I) EXPECT_EQ(PIXELWORD(I, 5), OPAQUEBLACK) << "column " << I;
}

TEST(Stroke, MakesTranslucentPixelsOpaqueWhereItsWeightIsZero) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    const uint32_t TRANSLUCENT = 0x12345678u;
    for (int32_t I = 9; I <= 19; ++I) WRITEPIXELAT(I, 5, TRANSLUCENT);
    PLACEPARTICLE(STATE, 4.6, 5.0);
    SCANSTROKE(STATE, 14);
    for (int32_t I = 9; I <= 19; ++I) EXPECT_EQ(PIXELWORD(I, 5), 0xFF345678u) << "column " << I;
    EXPECT_EQ(STATE.N, static_cast<int32_t>(TRANSLUCENT));
    EXPECT_EQ(STATE.R1, 0x34);
}

TEST(Stroke, PointsOffTheCanvasCountAsWhiteAndAreNotWritten) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    // Points 0 and 1 are columns 30 and 31; the rest lie past the edge.
    PLACEPARTICLE(STATE, 29.6, 5.0);
    SCANSTROKE(STATE, 14);
    EXPECT_EQ(PIXELWORD(30, 5), OPAQUERGB(242, 208, 194));
    EXPECT_EQ(PIXELWORD(31, 5), OPAQUERGB(245, 220, 209));
    EXPECT_EQ(PIXELWORD(29, 5), OPAQUEBLACK);
    EXPECT_EQ(STATE.X, 44);
    EXPECT_EQ(STATE.N, -1);
    for (int32_t I = 0; I < 29; ++I) EXPECT_EQ(PIXELWORD(I, 5), OPAQUEWHITE) << "column " << I;
}

TEST(Stroke, ParticleFarOffTheCanvasWritesNothing) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    PLACEPARTICLE(STATE, 3e9, 5.0);
    SCANSTROKE(STATE, 14);
    for (int32_t J = 0; J < H; ++J)
        for (int32_t I = 0; I < W; ++I) EXPECT_EQ(PIXELWORD(I, J), OPAQUEWHITE);
    EXPECT_EQ(STATE.X, 2147483647);
    EXPECT_EQ(STATE.N, -1);
    EXPECT_EQ(STATE.C, 15);
}

// S of 0, as in a ring record never given a width, becomes 10 whichever way
// the walk goes, and the length is floor(10 x u) + 10 with the third draw.
TEST(Stroke, WidthOfZeroBecomesTenInBothDirectionsOfTheWalk) {
    for (const int32_t HALF : {0, 1}) {
        RUNSTATE& STATE = ZEROSTATE();
        ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
        PARTICLE& P = PLACEPARTICLE(STATE, 4.6, 5.0);
        P.S = 0;
        const double SEED = SEEDWITHFIRSTHALF(HALF);
        const std::vector<double> DRAWS = DRAWSAFTER(SEED, 4);
        DRAWSTROKE(STATE);
        EXPECT_EQ(P.S, 10.0) << "walk direction " << HALF;
        EXPECT_EQ(STATE.L, static_cast<int32_t>(std::floor(10 * DRAWS[2])) + 10);
        EXPECT_EQ(RANDOMUNIT(), DRAWS[3]) << "the stroke draws three values";
    }
}

TEST(Stroke, WidthWalkStaysWithinItsLimits) {
    const struct {
        double S;
        double LOWEST, HIGHEST;
    } CASES[] = {{10, 10, 20}, {800, 790, 800}, {-5, 10, 10}, {5000, 800, 800}, {400, 390, 410}};
    for (const auto& CASE : CASES) {
        for (double SEED = 1; SEED <= 20; ++SEED) {
            RUNSTATE& STATE = ZEROSTATE();
            ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
            PARTICLE& P = PLACEPARTICLE(STATE, 4.6, 5.0);
            P.S = CASE.S;
            SEEDRANDOM(SEED);
            DRAWSTROKE(STATE);
            EXPECT_GE(P.S, CASE.LOWEST) << "from " << CASE.S << ", seed " << SEED;
            EXPECT_LE(P.S, CASE.HIGHEST) << "from " << CASE.S << ", seed " << SEED;
            EXPECT_GE(STATE.L, 10);
            EXPECT_LE(STATE.L, static_cast<int32_t>(P.S) + 10);
        }
    }
}

}  // namespace
