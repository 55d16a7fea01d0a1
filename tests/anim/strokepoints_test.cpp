// The listing of a stroke's on-canvas points, by each listing of the build
// (SSE2 and AVX2 in the x86-64 core; plain C++, and NEON on arm64, in the
// portable one; plain C++ and SIMD128 in WebAssembly), against
// the point-by-point rule of the plain stroke: nearest of C x cos + X and
// of C x sin + Y, then the canvas's inside test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animtesting.h"
#include "strokepoints.h"

namespace {

constexpr int32_t W = 61;
constexpr int32_t H = 37;
constexpr int32_t CAPACITY = 809 + 3;

struct LISTED {
    std::vector<uint32_t*> AT;
    std::vector<double> CS;
};

LISTED BYRULE(double CA, double SA, double PX, double PY, int32_t COUNT) {
    LISTED OUT;
    for (int32_t C = 0; C < COUNT; ++C) {
        const double X = std::nearbyint(CA * C + PX);
        const double Y = std::nearbyint(SA * C + PY);
        if (X >= 0 && X < W && Y >= 0 && Y < H) {
            OUT.AT.push_back(CANVAS.BLOCK + static_cast<int64_t>(Y) * W + static_cast<int64_t>(X));
            OUT.CS.push_back(C);
        }
    }
    return OUT;
}

LISTED BYLISTING(double CA, double SA, double PX, double PY, int32_t COUNT) {
    std::vector<uint32_t*> AT(CAPACITY);
    std::vector<double> CS(CAPACITY);
    const int32_t N = LISTSTROKEPOINTS(CA, SA, PX, PY, COUNT, AT.data(), CS.data());
    // A list of every point leaves CS alone: its K-th entry is C = K.
    if (N == COUNT) {
        for (int32_t K = 0; K < N; ++K) CS[K] = K;
    }
    AT.resize(N);
    CS.resize(N);
    return {AT, CS};
}

class StrokePoints : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (CHOOSEPOINTLISTING(GetParam()) != 0) GTEST_SKIP() << "the processor cannot run this listing";
        RUNSTATE& STATE = ZEROSTATE();
        ASSERT_TRUE(OPENFILLED(STATE, W, H, OPAQUEWHITE));
    }
    void TearDown() override { CHOOSEPOINTLISTING(BESTPOINTLISTING()); }
};

TEST_P(StrokePoints, ListsExactlyThePointsOnTheCanvasInOrder) {
    // Directions through every octant, the axes exactly, and starts inside,
    // on the edges, off every side and on halves, where nearest rounds to
    // even; counts of every remainder by four, 0 and the longest.
    const double ANGLES[] = {0.0, QUARTERTURN, 2 * QUARTERTURN, -QUARTERTURN, 0.3, 1.1, 2.9, 4.4, 5.9, -0.7};
    const double STARTS[][2] = {{30.2, 18.7}, {0.0, 0.0}, {60.5, 36.5}, {-5.5, 10.5}, {70.0, -3.0},
                                {12.5, 2.5},  {-40.0, -40.0}, {30.0, 100.0}, {-0.5, 36.49}};
    const int32_t COUNTS[] = {0, 1, 2, 3, 4, 5, 7, 8, 63, 100, 578, 809};
    int32_t CASES = 0, NONEMPTY = 0;
    for (double ANGLE : ANGLES) {
        const double CA = std::cos(ANGLE), SA = std::sin(ANGLE);
        for (const auto& START : STARTS) {
            for (int32_t COUNT : COUNTS) {
                const LISTED EXPECTED = BYRULE(CA, SA, START[0], START[1], COUNT);
                const LISTED GOT = BYLISTING(CA, SA, START[0], START[1], COUNT);
                ASSERT_EQ(GOT.CS, EXPECTED.CS) << "angle " << ANGLE << " start " << START[0] << "," << START[1]
                                               << " count " << COUNT;
                ASSERT_TRUE(GOT.AT == EXPECTED.AT) << "angle " << ANGLE << " count " << COUNT;
                ++CASES;
                NONEMPTY += EXPECTED.CS.empty() ? 0 : 1;
            }
        }
    }
    // Most cases list something, and some list nothing.
    EXPECT_GT(NONEMPTY, CASES / 2);
    EXPECT_LT(NONEMPTY, CASES);
}

TEST_P(StrokePoints, RoundsHalvesToEvenLikeThePlainStroke) {
    // Along row 4 from x = 0.5: the points lie on x + 0.5, which nearest
    // takes to the even neighbour, so two points share each even pixel.
    const LISTED GOT = BYLISTING(1.0, 0.0, 0.5, 4.0, 8);
    const std::vector<int32_t> XS = {0, 2, 2, 4, 4, 6, 6, 8};
    ASSERT_EQ(GOT.AT.size(), XS.size());
    for (size_t K = 0; K < XS.size(); ++K) EXPECT_EQ(GOT.AT[K], CANVAS.BLOCK + 4 * W + XS[K]) << K;
}

INSTANTIATE_TEST_SUITE_P(Listings, StrokePoints, ::testing::ValuesIn(BUILTPOINTLISTINGS),
                         [](const ::testing::TestParamInfo<int32_t>& INFO) {
                             return std::string(POINTLISTINGNAME(INFO.param));
                         });

}  // namespace
