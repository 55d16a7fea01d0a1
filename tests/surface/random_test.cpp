// The random generator: known values, the seed's truncation, and the whole
// twister checked against std::mt19937 loaded with the same seeded state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "random.h"

namespace {

uint32_t NEXTWORD() {
    const double UNIT = RANDOMUNIT();
    const double WORD = UNIT * 4294967296.0;
    EXPECT_EQ(WORD, std::floor(WORD)) << "not a multiple of 2^-32";
    return static_cast<uint32_t>(WORD);
}

// The linear seeding, computed here on its own, loaded into the standard
// engine through its stream form: the 624 words, then the read position.
std::mt19937 STANDARDENGINEWITHSEED(uint32_t SEED) {
    std::ostringstream STATE;
    uint32_t WORD = SEED;
    for (int32_t I = 0; I < 624; ++I) {
        STATE << WORD << ' ';
        WORD = WORD * 1664525u + 1013904223u;
    }
    STATE << 624;
    std::mt19937 ENGINE;
    std::istringstream(STATE.str()) >> ENGINE;
    return ENGINE;
}

TEST(Random, KnownValuesAfterSeed12345) {
    SEEDRANDOM(12345);
    EXPECT_EQ(RANDOMUNIT(), 0.049932151567190886);
    EXPECT_EQ(RANDOMUNIT(), 0.39109153882600367);
    EXPECT_EQ(RANDOMUNIT(), 0.4112727486062795);
    SEEDRANDOM(12345);
    EXPECT_EQ(NEXTWORD(), 0x0CC85A7Eu);
    EXPECT_EQ(NEXTWORD(), 0x641E9339u);
    EXPECT_EQ(NEXTWORD(), 0x69492BBDu);
}

TEST(Random, FirstWordAfterSeedZero) {
    SEEDRANDOM(0);
    EXPECT_EQ(NEXTWORD(), 0x5481674Du);
}

TEST(Random, SeedIsTruncatedTowardZero) {
    SEEDRANDOM(36.1);
    double FIRST[700];
    for (double& VALUE : FIRST) VALUE = RANDOMUNIT();
    SEEDRANDOM(36.9);
    for (const double VALUE : FIRST) ASSERT_EQ(RANDOMUNIT(), VALUE);
    SEEDRANDOM(36);
    EXPECT_EQ(RANDOMUNIT(), FIRST[0]);
}

TEST(Random, SeedsAgreeWithTheStandardEngine) {
    struct SEEDCASE {
        double SEED;
        uint32_t WORD;
    };
    const SEEDCASE CASES[] = {
        {-2.5, 0xFFFFFFFEu},     {0.0, 0u},  {12345.0, 12345u}, {4294967296.0 + 7.0, 7u},
        {-4294967296.0 - 1.0, 0xFFFFFFFFu}, {3.0e9, 3000000000u},
    };
    for (const SEEDCASE& CASE : CASES) {
        std::mt19937 ENGINE = STANDARDENGINEWITHSEED(CASE.WORD);
        SEEDRANDOM(CASE.SEED);
        for (int32_t I = 0; I < 5000; ++I) ASSERT_EQ(NEXTWORD(), ENGINE()) << "seed " << CASE.SEED << " draw " << I;
    }
}

// A new seed restarts the sequence wherever the read position stands.
TEST(Random, ReseedingRestartsTheSequence) {
    SEEDRANDOM(99);
    const double FIRST = RANDOMUNIT();
    for (int32_t I = 0; I < 1000; ++I) RANDOMUNIT();
    SEEDRANDOM(99);
    EXPECT_EQ(RANDOMUNIT(), FIRST);
}

TEST(Random, StaysBelowOne) {
    SEEDRANDOM(7);
    for (int32_t I = 0; I < 100000; ++I) {
        const double VALUE = RANDOMUNIT();
        ASSERT_GE(VALUE, 0.0);
        ASSERT_LT(VALUE, 1.0);
        ASSERT_LE(std::floor(VALUE * 255.0), 254.0);
    }
}

}  // namespace

namespace {

// A state taken out and put back goes on as if never left, whatever was
// drawn or seeded in between; across the regeneration of the block too.
TEST(Random, AStatePutBackGoesOnWhereItWasTaken) {
    SEEDRANDOM(77);
    for (int32_t K = 0; K < 620; ++K) RANDOMUNIT();
    RANDOMSTATE TAKEN{};
    TAKERANDOMSTATE(TAKEN);
    std::vector<double> FIRST;
    for (int32_t K = 0; K < 10; ++K) FIRST.push_back(RANDOMUNIT());
    SEEDRANDOM(5);
    RANDOMUNIT();
    PUTRANDOMSTATE(TAKEN);
    for (int32_t K = 0; K < 10; ++K) EXPECT_EQ(RANDOMUNIT(), FIRST[static_cast<size_t>(K)]) << K;
}

}  // namespace
