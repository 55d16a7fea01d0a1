/*
 * Checks how the command line is read: the first argument picks settings, preview or full screen,
 * and the second becomes the preview's 32-bit window handle. Tables of text and expected result go
 * through CHOOSEMODE and PREVIEWHANDLE; embedded NUL bytes and the low edge of the number range
 * have tests of their own.
 */
#include "modechoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct MODECASE {
    const char* FIRST;
    int32_t MODE;
};

TEST(ModeChoice, FirstArgumentChoosesTheMode) {
    // Letter case does not matter. "/c" may carry a colon and more text, but "/p" must stand
    // alone, so "/p:1234" falls to full screen.
    const MODECASE CASES[] = {
        {"/c", MODESETTINGS},      {"/C", MODESETTINGS},      {"/c:1234", MODESETTINGS},
        {"/C:0", MODESETTINGS},    {"/c:", MODESETTINGS},     {"/p", MODEPREVIEW},
        {"/P", MODEPREVIEW},       {"", MODEFULLSCREEN},      {"/s", MODEFULLSCREEN},
        {"/S", MODEFULLSCREEN},    {"/p:1234", MODEFULLSCREEN}, {"-c", MODEFULLSCREEN},
        {"-p", MODEFULLSCREEN},    {"/c ", MODEFULLSCREEN},   {"/cc", MODEFULLSCREEN},
        {"c", MODEFULLSCREEN},     {"/pp", MODEFULLSCREEN},   {" /c", MODEFULLSCREEN},
    };
    for (const MODECASE& CASE : CASES) {
        EXPECT_EQ(CHOOSEMODE(CASE.FIRST), CASE.MODE) << "first argument \"" << CASE.FIRST << "\"";
    }
}

TEST(ModeChoice, AByteAfterANulIsStillPartOfTheArgument) {
    // The explicit length keeps the bytes from the NUL on; a plain literal would arrive as "/c"
    // and mean settings.
    EXPECT_EQ(CHOOSEMODE(std::string("/c\0x", 4)), MODEFULLSCREEN);
    EXPECT_EQ(CHOOSEMODE(std::string("/p\0", 3)), MODEFULLSCREEN);
}

struct HANDLECASE {
    const char* TEXT;
    uint32_t HANDLE;
};

TEST(ModeChoice, PreviewHandleRoundsToNearestEvenAndKeepsTheLow32Bits) {
    // -1.5 rounds to -2, whose low 32 bits are 0xFFFFFFFE; 4294967297 is 2^32 + 1 and keeps 1.
    const HANDLECASE CASES[] = {
        {"1234", 1234u},
        {"0", 0u},
        {"", 0u},
        {"abc", 0u},
        {"2.5", 2u},
        {"3.5", 4u},
        {"2.4999", 2u},
        {"2.5001", 3u},
        {"-0.5", 0u},
        {"-1.5", 0xFFFFFFFEu},
        {"-2.5", 0xFFFFFFFEu},
        {"-1", 0xFFFFFFFFu},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"&H1F", 31u},
        {"0x1F", 0u},
        {" 66", 66u},
        {"1e3", 1000u},
        {"9223372036854775807", 0u},    // rounds to 2^63: beyond the range
        {"9223372036854774784", 0xFFFFFC00u},  // the largest double below 2^63
        {"-9223372036854775808", 0u},   // -2^63 itself, low 32 bits zero
        {"-9223372036854777856", 0u},   // below -2^63
        {"1e300", 0u},
        {"inf", 0u},
        {"-inf", 0u},
        {"nan", 0u},
    };
    for (const HANDLECASE& CASE : CASES) {
        EXPECT_EQ(PREVIEWHANDLE(CASE.TEXT), CASE.HANDLE) << "second argument \"" << CASE.TEXT << "\"";
    }
}

// The table's rows at and below -2^63 expect 0 whether the number is converted or refused; only a
// non-zero result shows that values just inside the edge are converted.
TEST(ModeChoice, PreviewHandleAtTheLowEdgeOfTheRangeKeepsItsLowBits) {
    // -2^63 + 2^11 is representable; its low 32 bits are 0x00000800.
    EXPECT_EQ(PREVIEWHANDLE("-9223372036854773760"), 0x00000800u);
}

}  // namespace
