#include "clockseed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Two heads started in the same second (even the same nanosecond, with
// another process id), and one process's clock a nanosecond on: all differ,
// and each seed is a whole number that the generator keeps whole.
TEST(ClockSeed, HeadsStartedTogetherDiffer) {
    const uint64_t SECOND = 1766400000ull * 1000000000ull;
    std::set<double> SEEDS;
    const uint64_t NANOS[] = {SECOND, SECOND + 1, SECOND + 999999999ull, SECOND + 500000000ull};
    const uint32_t PIDS[] = {4242, 4243, 1, 65536};
    for (const uint64_t N : NANOS) {
        for (const uint32_t P : PIDS) {
            const double SEED = CLOCKSEED(N, P);
            EXPECT_EQ(SEED, std::floor(SEED));
            EXPECT_GE(SEED, 0.0);
            EXPECT_LT(SEED, 4294967296.0);
            SEEDS.insert(SEED);
        }
    }
    EXPECT_EQ(SEEDS.size(), 16u);
    EXPECT_EQ(CLOCKSEED(SECOND, 4242), CLOCKSEED(SECOND, 4242));
}

}  // namespace
