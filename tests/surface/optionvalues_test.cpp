// The seed and whole-number rules, one table each, run through the readers
// themselves and through both programs' option parsers, so velmora and
// velmora-render take and refuse the same texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hackoptions.h"
#include "optionvalues.h"
#include "renderargs.h"

namespace {

// One option's value through velmora-render's parser, the other options
// valid; 0 or -1, with the value read.
struct READ {
    int32_t VERDICT;
    double SEED;
    int64_t STEPS;
};

READ READRENDER(const char* OPTION, const char* VALUE) {
    std::vector<const char*> ARGV = {"velmora-render", "--seed", "1", "--size", "8x8", "--steps", "5", "--out", "x.bmp"};
    for (size_t K = 1; K < ARGV.size(); K += 2) {
        if (std::string(ARGV[K]) == OPTION) ARGV[K + 1] = VALUE;
    }
    RENDERARGS ARGS;
    std::string MESSAGE;
    const int32_t VERDICT = PARSERENDERARGS(static_cast<int>(ARGV.size()), ARGV.data(), ARGS, MESSAGE);
    return READ{VERDICT, ARGS.SEED, ARGS.STEPS};
}

// The same through velmora's parser (-seed, -steps): OPTIONSRUN as 0,
// OPTIONSBAD as -1.
READ READHACK(const char* OPTION, const char* VALUE) {
    const std::string NAME = std::string("-") + (std::string(OPTION) == "--seed" ? "seed" : "steps");
    const char* ARGV[] = {"velmora", NAME.c_str(), VALUE};
    HACKOPTIONS OPTIONS;
    std::string MESSAGE;
    const int32_t VERDICT = PARSEHACKOPTIONS(HACKX11, 3, ARGV, nullptr, OPTIONS, MESSAGE);
    EXPECT_TRUE(VERDICT == OPTIONSRUN || VERDICT == OPTIONSBAD) << NAME << " " << VALUE;
    return READ{VERDICT == OPTIONSRUN ? 0 : -1, OPTIONS.SEED, OPTIONS.STEPS};
}

struct SEEDCASE {
    const char* TEXT;
    int32_t GOOD;  // 0 taken, -1 refused
    double SEED;
};

const SEEDCASE SEEDCASES[] = {
    {"42", 0, 42.0},
    {"-7.5", 0, -7.5},
    {"+5", 0, 5.0},
    {".5", 0, 0.5},
    {"3.", 0, 3.0},
    {"1e6", 0, 1e6},
    {"-2.5E+3", 0, -2500.0},
    {"007", 0, 7.0},
    // Too small for a double: the seed 0, in both programs.
    {"1e-400", 0, 0.0},
    {"-1e-400", 0, -0.0},
    // The largest doubles below 2^63, and the forms that round to 2^63.
    {"9223372036854774784", 0, 9223372036854774784.0},
    {"-9223372036854774784", 0, -9223372036854774784.0},
    {"9223372036854775807", -1, 0.0},
    {"-9223372036854775807", -1, 0.0},
    {"9223372036854775808", -1, 0.0},
    {"1e19", -1, 0.0},
    {"1e300", -1, 0.0},
    {"1e400", -1, 0.0},
    // What strtod alone would take.
    {"0x10", -1, 0.0},
    {"0X1p3", -1, 0.0},
    {" 5", -1, 0.0},
    {"\t5", -1, 0.0},
    {"5 ", -1, 0.0},
    {"inf", -1, 0.0},
    {"-infinity", -1, 0.0},
    {"nan", -1, 0.0},
    {"NAN(1)", -1, 0.0},
    // Not numbers at all, or not whole forms.
    {"", -1, 0.0},
    {"-", -1, 0.0},
    {"+", -1, 0.0},
    {".", -1, 0.0},
    {"-.", -1, 0.0},
    {"e5", -1, 0.0},
    {"1e", -1, 0.0},
    {"1e+", -1, 0.0},
    {"1d5", -1, 0.0},
    {"1,5", -1, 0.0},
    {"--5", -1, 0.0},
    {"12a", -1, 0.0},
    {"abc", -1, 0.0},
};

TEST(OptionValues, OneSeedRuleForEveryProgram) {
    for (const SEEDCASE& CASE : SEEDCASES) {
        double SEED = 12.0;
        EXPECT_EQ(PARSESEED(CASE.TEXT, SEED), CASE.GOOD) << '"' << CASE.TEXT << '"';
        const READ RENDER = READRENDER("--seed", CASE.TEXT);
        const READ HACK = READHACK("--seed", CASE.TEXT);
        EXPECT_EQ(RENDER.VERDICT, CASE.GOOD) << "velmora-render --seed \"" << CASE.TEXT << '"';
        EXPECT_EQ(HACK.VERDICT, CASE.GOOD) << "velmora -seed \"" << CASE.TEXT << '"';
        if (CASE.GOOD == 0) {
            EXPECT_EQ(SEED, CASE.SEED) << CASE.TEXT;
            EXPECT_EQ(RENDER.SEED, CASE.SEED) << CASE.TEXT;
            EXPECT_EQ(HACK.SEED, CASE.SEED) << CASE.TEXT;
        } else {
            EXPECT_EQ(SEED, 12.0) << "a refused seed leaves the value as it was: " << CASE.TEXT;
        }
    }
}

struct STEPSCASE {
    const char* TEXT;
    int32_t GOOD;
    int64_t STEPS;
};

// Both programs draw at most STEPSLIMIT steps; nothing longer wraps round.
const STEPSCASE STEPSCASES[] = {
    {"0", 0, 0},
    {"5", 0, 5},
    {"922337203685477580", 0, STEPSLIMIT},
    {"0922337203685477580", 0, STEPSLIMIT},
    {"922337203685477581", -1, 0},
    {"922337203685477589", -1, 0},
    {"9223372036854775807", -1, 0},
    {"9223372036854775808", -1, 0},
    {"18446744073709551616", -1, 0},
    {"92233720368547758080", -1, 0},
    {"99999999999999999999", -1, 0},
    {"00000000000000000001", 0, 1},
    {"000000000000000000005", 0, 5},
    {"100000000000000000000", -1, 0},
    {"999999999999999999999", -1, 0},
    {"", -1, 0},
    {"-1", -1, 0},
    {"+1", -1, 0},
    {"1.5", -1, 0},
    {"1e3", -1, 0},
    {" 5", -1, 0},
    {"5 ", -1, 0},
    {"0x10", -1, 0},
};

TEST(OptionValues, OneStepsRuleForEveryProgram) {
    for (const STEPSCASE& CASE : STEPSCASES) {
        int64_t STEPS = 12;
        EXPECT_EQ(PARSEWHOLE(CASE.TEXT, STEPSLIMIT, STEPS), CASE.GOOD) << '"' << CASE.TEXT << '"';
        const READ RENDER = READRENDER("--steps", CASE.TEXT);
        const READ HACK = READHACK("--steps", CASE.TEXT);
        EXPECT_EQ(RENDER.VERDICT, CASE.GOOD) << "velmora-render --steps \"" << CASE.TEXT << '"';
        EXPECT_EQ(HACK.VERDICT, CASE.GOOD) << "velmora -steps \"" << CASE.TEXT << '"';
        if (CASE.GOOD == 0) {
            EXPECT_EQ(STEPS, CASE.STEPS) << CASE.TEXT;
            EXPECT_EQ(RENDER.STEPS, CASE.STEPS) << CASE.TEXT;
            EXPECT_EQ(HACK.STEPS, CASE.STEPS) << CASE.TEXT;
        } else {
            EXPECT_EQ(STEPS, 12) << "a refused count leaves the value as it was: " << CASE.TEXT;
        }
    }
}

struct WHOLECASE {
    const char* TEXT;
    int64_t MAXIMUM;
    int32_t GOOD;
    int64_t VALUE;
};

// The reader at the edges of any limit, the whole 64-bit range among them,
// where a check after SUM * 10 + DIGIT would already have overflowed.
TEST(OptionValues, WholeNumbersAtTheEdgeOfTheirLimit) {
    const WHOLECASE CASES[] = {
        {"0", 0, 0, 0},
        {"5", 0, -1, 0},
        {"9", 9, 0, 9},
        {"10", 9, -1, 0},
        {"32767", 32767, 0, 32767},
        {"32768", 32767, -1, 0},
        {"4294967295", UINT32_MAX, 0, UINT32_MAX},
        {"4294967296", UINT32_MAX, -1, 0},
        {"9223372036854775807", INT64_MAX, 0, INT64_MAX},
        {"09223372036854775807", INT64_MAX, 0, INT64_MAX},
        {"9223372036854775808", INT64_MAX, -1, 0},
        {"9223372036854775809", INT64_MAX, -1, 0},
        {"9223372036854775810", INT64_MAX, -1, 0},
        {"92233720368547758070", INT64_MAX, -1, 0},
        {"1", -1, -1, 0},
    };
    for (const WHOLECASE& CASE : CASES) {
        int64_t VALUE = 12;
        EXPECT_EQ(PARSEWHOLE(CASE.TEXT, CASE.MAXIMUM, VALUE), CASE.GOOD) << CASE.TEXT << " up to " << CASE.MAXIMUM;
        EXPECT_EQ(VALUE, CASE.GOOD == 0 ? CASE.VALUE : 12) << CASE.TEXT << " up to " << CASE.MAXIMUM;
    }
}

// The size of velmora-render and the web page: whole numbers on both sides
// of one "x", each 1 to INT32_MAX.
TEST(OptionValues, OneSizeRule) {
    const struct {
        const char* TEXT;
        int32_t GOOD;
        int32_t WIDTH;
        int32_t HEIGHT;
    } CASES[] = {
        {"1x1", 0, 1, 1},
        {"1920x1080", 0, 1920, 1080},
        {"2147483647x02", 0, INT32_MAX, 2},
        {"2147483648x2", -1, 0, 0},
        {"0x5", -1, 0, 0},
        {"5x0", -1, 0, 0},
        {"640", -1, 0, 0},
        {"x480", -1, 0, 0},
        {"640x", -1, 0, 0},
        {"640x480x2", -1, 0, 0},
        {"640X480", -1, 0, 0},
        {" 640x480", -1, 0, 0},
        {"+640x480", -1, 0, 0},
    };
    for (const auto& CASE : CASES) {
        int32_t WIDTH = 0, HEIGHT = 0;
        EXPECT_EQ(PARSESIZE(CASE.TEXT, WIDTH, HEIGHT), CASE.GOOD) << CASE.TEXT;
        EXPECT_EQ(WIDTH, CASE.WIDTH) << CASE.TEXT;
        EXPECT_EQ(HEIGHT, CASE.HEIGHT) << CASE.TEXT;
    }
}

}  // namespace
