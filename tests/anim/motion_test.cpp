// Particle motion: the probe, the turn, the turn-rate walk, the kill test at
// the edges and on opaque black, and the respawn from the ring.
#include <gtest/gtest.h>

#include <cmath>

#include "animtesting.h"
#include "motion.h"

namespace {

constexpr int32_t W = 20;
constexpr int32_t H = 10;
constexpr double PI = 3.141592653589793;

PARTICLE& PLACE(RUNSTATE& STATE, double X, double Y, double A, int32_t ISANGULAR) {
    PARTICLE& P = STATE.SEED[0];
    P = PARTICLE{};
    P.X = X;
    P.Y = Y;
    P.A = A;
    P.AV = 0.0002;
    P.R = 1;
    P.G = 2;
    P.B = 3;
    P.V = 0.1;
    P.ISANGULAR = ISANGULAR;
    P.S = 50;
    return P;
}

TEST(KillTest, ClosedEdgesLiveAndOnlyExactOpaqueBlackKills) {
    const struct {
        double X, Y;
        uint32_t PROBE;
        int32_t DIES;
    } CASES[] = {
        {W, 5, OPAQUEWHITE, 0},
        {0, 5, OPAQUEWHITE, 0},
        {5, H, OPAQUEWHITE, 0},
        {5, 0, OPAQUEWHITE, 0},
        {W, H, OPAQUEWHITE, 0},
        {-0.0, -0.0, OPAQUEWHITE, 0},
        {std::nextafter(double{W}, 100.0), 5, OPAQUEWHITE, -1},
        {-1e-300, 5, OPAQUEWHITE, -1},
        {5, std::nextafter(double{H}, 100.0), OPAQUEWHITE, -1},
        {5, -1e-300, OPAQUEWHITE, -1},
        {5, 5, 0xFF000000u, -1},
        {5, 5, 0xFE000000u, 0},
        {5, 5, 0xFF000001u, 0},
        {5, 5, 0x7F000000u, 0},
        {5, 5, 0x00000000u, 0},
    };
    for (const auto& CASE : CASES) {
        RUNSTATE& STATE = ZEROSTATE();
        STATE.SW = W;
        STATE.SH = H;
        PLACE(STATE, CASE.X, CASE.Y, 0, 0);
        STATE.N = static_cast<int32_t>(CASE.PROBE);
        EXPECT_EQ(PARTICLEDIES(STATE), CASE.DIES)
            << "at " << CASE.X << ", " << CASE.Y << " probing " << std::hex << CASE.PROBE;
    }
}

// Heading pi from column 1: the probe point (-1, 5) lies off the canvas and
// reads -1, which does not kill; the particle moves to 0.9 and lives.
TEST(Motion, ProbeOffTheCanvasReadsMinusOneAndDoesNotKill) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    PLACE(STATE, 1.0, 5.5, PI, 1);
    SEEDRANDOM(7);
    MOVEPARTICLE(STATE);
    EXPECT_EQ(STATE.AX, -1);
    EXPECT_EQ(STATE.AY, 5);
    EXPECT_EQ(STATE.N, -1);
    EXPECT_EQ(STATE.THISONE, 0);
    EXPECT_NEAR(STATE.SEED[0].X, 0.9, 1e-12);
}

struct PROBECASE {
    uint32_t WORD;
    int32_t DIES;
};

class ProbeAhead : public ::testing::TestWithParam<PROBECASE> {};

// The probe looks two pixels ahead with the heading and position from
// before the move; opaque black there kills and the ring's record takes over
// with five draws: AV, R, G, B, ISANGULAR.
TEST_P(ProbeAhead, KillsOnOpaqueBlackAndRespawnsFromTheRing) {
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    WRITEPIXELAT(7, 5, GetParam().WORD);
    PLACE(STATE, 5.0, 5.5, 0, 1);
    PARTICLE& LOGGED = STATE.LOGPOS[0];
    LOGGED = PARTICLE{3.5, 4.5, 1.25, 0.01, 0.02, 0.3, 9, 9, 9, 0.7, 1, 321};

    const std::vector<double> U = DRAWSAFTER(11, 7);
    MOVEPARTICLE(STATE);
    EXPECT_EQ(STATE.AX, 7);
    EXPECT_EQ(STATE.AY, 5);
    EXPECT_EQ(STATE.N, static_cast<int32_t>(GetParam().WORD));
    const PARTICLE& P = STATE.SEED[0];
    if (GetParam().DIES == 0) {
        EXPECT_EQ(STATE.THISONE, 0);
        EXPECT_EQ(P.X, 0.1 + 5.0);
        EXPECT_EQ(RANDOMUNIT(), U[1]) << "one draw, the turn-rate walk";
        return;
    }
    EXPECT_EQ(STATE.THISONE, 1);
    EXPECT_EQ(P.X, 3.5);
    EXPECT_EQ(P.Y, 4.5);
    EXPECT_EQ(P.A, 1.25);
    EXPECT_EQ(P.XV, 0.01);
    EXPECT_EQ(P.YV, 0.02);
    EXPECT_EQ(P.S, 321);
    EXPECT_EQ(P.AV, U[1] * 0.0005);
    EXPECT_EQ(P.R, static_cast<int32_t>(std::floor(U[2] * 255)));
    EXPECT_EQ(P.G, static_cast<int32_t>(std::floor(U[3] * 255)));
    EXPECT_EQ(P.B, static_cast<int32_t>(std::floor(U[4] * 255)));
    EXPECT_EQ(P.V, 0.1);
    EXPECT_EQ(P.ISANGULAR, static_cast<int32_t>(std::floor(U[5] * 2)));
    EXPECT_EQ(RANDOMUNIT(), U[6]) << "six draws: the walk and the respawn";
}

INSTANTIATE_TEST_SUITE_P(Words, ProbeAhead,
                         ::testing::Values(PROBECASE{0xFF000000u, -1}, PROBECASE{0xFE000000u, 0},
                                           PROBECASE{0xFF000001u, 0}, PROBECASE{OPAQUEWHITE, 0}));

// A held heading stays put while its turn rate still walks by one draw;
// a turning one turns by the rate from before the walk, and the velocity
// follows the new heading.
TEST(Motion, HeldHeadingStaysWhileTheTurnRateWalks) {
    for (const int32_t ISANGULAR : {0, 1}) {
        RUNSTATE& STATE = ZEROSTATE();
        ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
        PLACE(STATE, 10.0, 5.0, 0.3, ISANGULAR);
        const std::vector<double> U = DRAWSAFTER(3, 2);
        MOVEPARTICLE(STATE);
        const PARTICLE& P = STATE.SEED[0];
        const double HEADING = ISANGULAR == 0 ? 0.0002 + 0.3 : 0.3;
        EXPECT_EQ(P.A, HEADING) << "ISANGULAR " << ISANGULAR;
        EXPECT_EQ(P.AV, (U[0] * 0.0001 + 0.0002) + (-0.00005));
        EXPECT_EQ(P.XV, 0.1 * std::cos(HEADING));
        EXPECT_EQ(P.YV, 0.1 * std::sin(HEADING));
        EXPECT_EQ(P.X, P.XV + 10.0);
        EXPECT_EQ(P.Y, P.YV + 5.0);
        EXPECT_EQ(STATE.AX, static_cast<int32_t>(std::floor(10.0 + std::cos(0.3) * 2)));
        EXPECT_EQ(STATE.AY, static_cast<int32_t>(std::floor(5.0 + std::sin(0.3) * 2)));
        EXPECT_EQ(RANDOMUNIT(), U[1]) << "one draw whatever ISANGULAR holds";
    }
}

}  // namespace
