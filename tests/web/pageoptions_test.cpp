/*
 * Checks how the page's name and value pairs become a PAGEOPTIONS. The tests feed lists of pairs
 * through READPAIRS, which starts from the defaults and stops at the first refusal, then look
 * either at the resulting fields or at the refusal's text. Accepted values sit mostly at the ends
 * of their ranges, and several refused ones lie just past them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pageoptions.h"

namespace {

// Holds bare pointers, so the text behind them must outlive the pair.
struct PAIR {
    const char* NAME;
    const char* VALUE;
};

// Reads PAIRS in order into OPTIONS; the message of the first refusal, or
// "" when every pair is taken.
std::string READPAIRS(const std::vector<PAIR>& PAIRS, PAGEOPTIONS& OPTIONS) {
    // Starting afresh lets a second list name the same parameters again without counting as
    // repeats.
    OPTIONS = DEFAULTPAGEOPTIONS();
    for (const PAIR& P : PAIRS) {
        std::string MESSAGE;
        // A refusal without a message must not come back as "", which callers read as success.
        if (SETPAGEOPTION(OPTIONS, P.NAME, P.VALUE, MESSAGE) != 0) return MESSAGE.empty() ? "(empty message)" : MESSAGE;
    }
    return "";
}

TEST(PageOptions, DefaultsPaceAsVelmoraDoes) {
    const PAGEOPTIONS OPTIONS = DEFAULTPAGEOPTIONS();
    EXPECT_EQ(OPTIONS.HASSEED, 0);
    EXPECT_EQ(OPTIONS.SPEED, 600);
    EXPECT_EQ(OPTIONS.LINGER, 2);
    // -1 lies outside the range that the steps parameter takes, so it stays distinct from steps=0.
    EXPECT_EQ(OPTIONS.STEPS, -1);
    EXPECT_EQ(OPTIONS.HASSIZE, 0);
    EXPECT_EQ(DEFAULTDELAY, 20000);
}

TEST(PageOptions, TakesEveryParameterByItsRule) {
    PAGEOPTIONS OPTIONS;
    ASSERT_EQ(READPAIRS({{"seed", "-7.5"}, {"speed", "0"}, {"linger", "60"}, {"steps", "922337203685477580"},
                         {"size", "1920x1080"}},
                        OPTIONS),
              "");
    EXPECT_EQ(OPTIONS.HASSEED, -1);
    EXPECT_EQ(OPTIONS.SEED, -7.5);
    EXPECT_EQ(OPTIONS.SPEED, 0);
    EXPECT_EQ(OPTIONS.LINGER, 60);
    EXPECT_EQ(OPTIONS.STEPS, 922337203685477580);
    EXPECT_EQ(OPTIONS.HASSIZE, -1);
    EXPECT_EQ(OPTIONS.WIDTH, 1920);
    EXPECT_EQ(OPTIONS.HEIGHT, 1080);
    ASSERT_EQ(READPAIRS({{"size", "1x1"}, {"speed", "1000001"}, {"linger", "0"}, {"steps", "0"}}, OPTIONS), "");
    EXPECT_EQ(OPTIONS.SPEED, 1000001);
    EXPECT_EQ(OPTIONS.STEPS, 0);
}

// Each refusal names the parameter (or what is wrong with the address) in
// one line.
TEST(PageOptions, RefusesBadValuesUnknownNamesAndRepeats) {
    // Declared before CASES, which keeps a pointer into it. Its 100 digits make the message
    // shorten the value with "...".
    const std::string LONGSTEPS(100, '9');
    const struct {
        std::vector<PAIR> PAIRS;
        // Only a part of the message, looked up with find. The 40000x30000 case would need
        // 4,800,000,000 bytes at 4 per pixel, more than a BMP header's 32-bit size field can hold.
        const char* SAYS;
    } CASES[] = {
        {{{"seed", "abc"}}, "bad seed=abc: want a decimal number"},
        {{{"seed", "0x10"}}, "bad seed=0x10"},
        {{{"seed", " 5"}}, "bad seed= 5"},
        {{{"seed", "9223372036854775808"}}, "|S| < 2^63"},
        {{{"speed", "-1"}}, "bad speed=-1: want steps per frame"},
        {{{"speed", "1000002"}}, "bad speed=1000002"},
        {{{"speed", "1.5"}}, "bad speed=1.5"},
        {{{"linger", "61"}}, "bad linger=61: want seconds, a whole number from 0 to 60"},
        {{{"linger", "2.5"}}, "bad linger=2.5"},
        {{{"steps", ""}}, "bad steps=: want a whole number from 0 to 922337203685477580"},
        {{{"steps", "922337203685477581"}}, "bad steps=922337203685477581"},
        {{{"size", "640"}}, "bad size=640: want WxH"},
        {{{"size", "0x480"}}, "bad size=0x480"},
        {{{"size", "640x480x2"}}, "bad size=640x480x2"},
        {{{"size", "40000x30000"}}, "too large for a BMP file"},
        {{{"sed", "5"}}, "unknown parameter \"sed\": the page takes seed, speed, linger, steps and size"},
        {{{"seed", "1"}, {"seed", "2"}}, "parameter seed given twice"},
        {{{"steps", LONGSTEPS.c_str()}}, "..."},
        {{{"seed", "1\n2"}}, "bad seed=1?2"},
    };
    // Length and line count are checked for every case, but matter most for values that are long
    // or hold a line end: "1\n2" must be shown as "1?2".
    for (const auto& CASE : CASES) {
        PAGEOPTIONS OPTIONS;
        const std::string MESSAGE = READPAIRS(CASE.PAIRS, OPTIONS);
        EXPECT_NE(MESSAGE.find(CASE.SAYS), std::string::npos) << "got: " << MESSAGE;
        EXPECT_EQ(MESSAGE.find('\n'), std::string::npos) << MESSAGE;
        EXPECT_LT(MESSAGE.size(), 200u) << MESSAGE;
    }
}

}  // namespace
