// COMMANDARG over a stored argument list.
#include <gtest/gtest.h>

#include "arguments.h"

namespace {

// Index 3, where the array holds its closing null, and both ends of the int32_t range must give
// empty text, so negative indexes need checking as well.
TEST(CommandArguments, ReturnsStoredArgumentsAndEmptyBeyond) {
    char NAME[] = "velmora.scr";
    char FIRST[] = "/p";
    char SECOND[] = "1234";
    char* ARGV[] = {NAME, FIRST, SECOND, nullptr};
    STOREARGUMENTS(3, ARGV);
    EXPECT_EQ(COMMANDARG(0), "velmora.scr");
    EXPECT_EQ(COMMANDARG(1), "/p");
    EXPECT_EQ(COMMANDARG(2), "1234");
    EXPECT_EQ(COMMANDARG(3), "");
    EXPECT_EQ(COMMANDARG(-1), "");
    EXPECT_EQ(COMMANDARG(INT32_MIN), "");
    EXPECT_EQ(COMMANDARG(INT32_MAX), "");
}

TEST(CommandArguments, OneOrNoArgument) {
    char NAME[] = "velmora.scr";
    char FIRST[] = "/c";
    char* ARGV[] = {NAME, FIRST, nullptr};
    STOREARGUMENTS(2, ARGV);
    EXPECT_EQ(COMMANDARG(1), "/c");
    EXPECT_EQ(COMMANDARG(2), "");
    // A smaller count hides what the array still holds: ARGV[1] is still "/c", yet index 1 is now
    // empty.
    STOREARGUMENTS(1, ARGV);
    EXPECT_EQ(COMMANDARG(0), "velmora.scr");
    EXPECT_EQ(COMMANDARG(1), "");
    STOREARGUMENTS(0, nullptr);
    EXPECT_EQ(COMMANDARG(0), "");
}

}  // namespace
