// LOWERCASE and PARSENUMBER, the number rules in the C locale and again
// under a locale whose decimal point is a comma.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "text.h"

namespace {

using namespace std::string_literals;

TEST(Lowercase, LowersOnlyAsciiCapitals) {
    EXPECT_EQ(LOWERCASE("/C"), "/c");
    EXPECT_EQ(LOWERCASE("/P"), "/p");
    EXPECT_EQ(LOWERCASE("/c:123"), "/c:123");
    EXPECT_NE(LOWERCASE("/c:123"), "/c");
    EXPECT_EQ(LOWERCASE(""), "");
    EXPECT_EQ(LOWERCASE("AZaz@[`{09"), "azaz@[`{09");
    const std::string BYTES = "\xC4\xD6\x80\xFF"s + '\0' + "Q";
    EXPECT_EQ(LOWERCASE(BYTES), "\xC4\xD6\x80\xFF"s + '\0' + "q");
}

struct NUMBERCASE {
    std::string TEXT;
    double VALUE;
};

void PrintTo(const NUMBERCASE& CASE, std::ostream* OUT) { *OUT << '"' << CASE.TEXT << '"'; }

const NUMBERCASE NUMBERCASES[] = {
    // The documented table.
    {"", 0},
    {"   ", 0},
    {" 123abc", 123},
    {"1234", 1234},
    {"-42", -42},
    {"12 34", 12},
    {"1d3", 1000},
    {"abc", 0},
    {"&H1F", 31},
    {"&h1f", 31},
    {"&B101", 5},
    {"&O17", 15},
    {"&17", 15},
    {"&", 0},
    {"&HZ", 0},
    {"&HFFFFFFFFFFFFFFFF", -1},
    {"0x1F", 0},
    {" 0X10", 0},
    // The prefixed integers: wrap-around, no sign or blank, digit limits.
    {"&H10000000000000001", 1},
    {"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0},
    {"&H8000000000000000", -9223372036854775808.0},
    {"&B12", 1},
    {"&O78", 7},
    {"&9", 0},
    {"&H-1", 0},
    {"& 1", 0},
    {"  &HFF", 255},
    {"&hAbC", 2748},
    // The decimal form.
    {"1D3", 1000},
    {"1.5d-1", 0.15},
    {"1e3", 1000},
    {"+7", 7},
    {"+-7", 0},
    {"--7", 0},
    {"-", 0},
    {".5", 0.5},
    {"5.", 5},
    {".", 0},
    {"1e", 1},
    {"1e+", 1},
    {"2.5e-3x", 0.0025},
    {"1,5", 1},
    {"0.1", 0.1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"2.2250738585072011e-308", 2.2250738585072011e-308},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"1e-400", 0},
    {"9007199254740993", 9007199254740992.0},
    {"9007199254740995", 9007199254740996.0},
    {"0.30000000000000004441", 0.30000000000000004},
    // Blanks and the reader's own white space: only blanks before "&" and
    // "0x"; tabs and line ends only before a decimal number.
    {"\t12", 12},
    {"\n\v\f\r 12", 12},
    {"\t&H10", 0},
    {" \t0x10", 16},
    {"+0x10", 16},
    {"-0x1p4", -16},
    {"\t0x1.8p1", 3},
    {"\t0x1D", 30},
    {"\t0x", 0},
    {"\t0xg", 0},
    {"\t0x.8", 0.5},
    {"12\0" "34"s, 12},
    // A binary exponent needs digits after its one optional sign: "p+-"
    // starts none, so reading stops at "p" (and D reads as E, as anywhere).
    {"\t-0x.F1e40D01p+-01110", -0x.F1e40E01p0},
    {"\t0x1p-+3", 1},
    {"\t0x1p+", 1},
    {"\t0x1P3", 8},
    {"\t0x1p+3x", 8},
    // A sign with no number after it is no number: +0, not -0. A zero with
    // a minus sign is a number, -0.
    {"-i", 0},
    {"-n", 0},
    {"\t-i", 0},
    {"-in", 0},
    {"+nanny", std::numeric_limits<double>::quiet_NaN()},
    {"-0", -0.0},
    {"-0x", -0.0},
};

// Equal as bit patterns, so -0 and +0 differ; any two not-a-numbers of the
// same sign are the same.
bool SAMENUMBER(double A, double B) {
    if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B) && std::signbit(A) == std::signbit(B);
    return std::bit_cast<uint64_t>(A) == std::bit_cast<uint64_t>(B);
}

class NumberParsing : public ::testing::TestWithParam<NUMBERCASE> {};

TEST_P(NumberParsing, GivesTheValue) {
    const NUMBERCASE& CASE = GetParam();
    const double VALUE = PARSENUMBER(CASE.TEXT);
    EXPECT_TRUE(SAMENUMBER(VALUE, CASE.VALUE)) << '"' << CASE.TEXT << "\" gives " << VALUE << ", not " << CASE.VALUE;
}

INSTANTIATE_TEST_SUITE_P(Table, NumberParsing, ::testing::ValuesIn(NUMBERCASES));

TEST(NumberParsing, InfinityAndNotANumber) {
    const double INFINITE = std::numeric_limits<double>::infinity();
    EXPECT_EQ(PARSENUMBER("inf"), INFINITE);
    EXPECT_EQ(PARSENUMBER("-INFINITY"), -INFINITE);
    EXPECT_EQ(PARSENUMBER("InFiNiTy"), INFINITE);
    EXPECT_EQ(PARSENUMBER("infinit"), INFINITE);
    EXPECT_EQ(PARSENUMBER("1e400"), INFINITE);
    EXPECT_EQ(PARSENUMBER("-1d999999999999999999"), -INFINITE);
    EXPECT_EQ(PARSENUMBER("\t0x1p99999"), INFINITE);
    EXPECT_EQ(PARSENUMBER("\t0x1p-99999"), 0.0);
    EXPECT_TRUE(std::isnan(PARSENUMBER("nan")));
    EXPECT_TRUE(std::isnan(PARSENUMBER("NaN(123)")));
    EXPECT_TRUE(std::isnan(PARSENUMBER("-nAn")));
    EXPECT_EQ(PARSENUMBER("in"), 0.0);
    EXPECT_EQ(PARSENUMBER("na"), 0.0);
    EXPECT_EQ(PARSENUMBER("0.000001e-400"), 0.0);
    EXPECT_EQ(PARSENUMBER("0.0000e99999"), 0.0);
    EXPECT_EQ(PARSENUMBER("10000e-310"), 1e-306);
}

// The decimal point stays "." when the process's locale uses a comma.
TEST(NumberParsing, IgnoresTheLocalesDecimalPoint) {
    const char* const NAMES[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE"};
    const char* SET = nullptr;
    for (const char* NAME : NAMES) {
        if ((SET = std::setlocale(LC_ALL, NAME)) != nullptr) break;
    }
    if (SET == nullptr) {
#ifndef _WIN32
        // The test command has tools/install-deps.sh make the locale: there
        // its absence is a failure, not a reason to skip.
        if (std::getenv("VELMORA_REQUIRE_DECIMALCOMMA") != nullptr) FAIL() << "no de_DE locale installed";
#endif
        GTEST_SKIP() << "no de_DE locale installed";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    for (const NUMBERCASE& CASE : NUMBERCASES) {
        EXPECT_TRUE(SAMENUMBER(PARSENUMBER(CASE.TEXT), CASE.VALUE)) << '"' << CASE.TEXT << '"';
    }
    EXPECT_EQ(PARSENUMBER("2.75"), 2.75);
    EXPECT_EQ(PARSENUMBER("2,75"), 2.0);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
