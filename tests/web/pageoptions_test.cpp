#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pageoptions.h"

namespace {

using namespace std::string_literals;

struct PAIR {
    std::string NAME;
    std::string VALUE;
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
    const std::string LONGSTEPS(100, '9');
    const struct {
        std::vector<PAIR> PAIRS;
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
        {{{"seed", "1"}, {"seed", "2"}}, "parameter seed given twice"},
        {{{"utm_source", "mail"}, {"size", "640x480"}, {"size", "640x480"}}, "parameter size given twice"},
        // A NUL in a known or an unknown name or in a value: nothing is cut
        // short at it.
        {{{"seed", "1\0"s + "2"}}, "parameter seed=1?2 holds a NUL character (%00)"},
        {{{"seed", "\0"s}}, "holds a NUL character"},
        {{{"seed\0"s, "1"}}, "parameter seed?=1 holds a NUL character"},
        {{{"utm\0source"s, "mail"}}, "parameter utm?source=mail holds a NUL"},
        {{{"fbclid", "x\0"s}}, "holds a NUL character"},
        {{{"steps", LONGSTEPS}}, "..."},
        {{{"seed", "1\n2"}}, "bad seed=1?2"},
    };
    for (const auto& CASE : CASES) {
        PAGEOPTIONS OPTIONS;
        const std::string MESSAGE = READPAIRS(CASE.PAIRS, OPTIONS);
        EXPECT_NE(MESSAGE.find(CASE.SAYS), std::string::npos) << "got: " << MESSAGE;
        EXPECT_EQ(MESSAGE.find('\n'), std::string::npos) << MESSAGE;
        EXPECT_LT(MESSAGE.size(), 200u) << MESSAGE;
    }
}

// Names the page does not know (the tags that services add to shared links)
// are taken and listed once each; the known ones are read as ever.
TEST(PageOptions, IgnoresUnknownNamesAndListsThemOnce) {
    PAGEOPTIONS OPTIONS;
    ASSERT_EQ(READPAIRS({{"utm_source", "mail"}, {"seed", "42"}, {"fbclid", "IwAR0abc"}, {"utm_source", "chat"},
                         {"Seed", "7"}, {"sed", ""}, {"", "x"}},
                        OPTIONS),
              "");
    EXPECT_EQ(OPTIONS.IGNORED, "utm_source, fbclid, Seed, sed");
    EXPECT_EQ(OPTIONS.HASSEED, -1);
    EXPECT_EQ(OPTIONS.SEED, 42.0);
    ASSERT_EQ(READPAIRS({{"seed", "1"}}, OPTIONS), "");
    EXPECT_EQ(OPTIONS.IGNORED, "");
    // A long or unprintable name is listed as a message shows it.
    ASSERT_EQ(READPAIRS({{std::string(50, 'u'), "1"}, {"a\nb", "2"}}, OPTIONS), "");
    EXPECT_EQ(OPTIONS.IGNORED, std::string(40, 'u') + "..., a?b");
}

// The bar's changes replace what the address gave, and leave the options as
// they were when refused.
TEST(PageOptions, ChangesReplaceEarlierValuesAndKeepThemOnARefusal) {
    PAGEOPTIONS OPTIONS;
    ASSERT_EQ(READPAIRS({{"seed", "9"}, {"speed", "100"}, {"size", "320x240"}}, OPTIONS), "");
    std::string MESSAGE;
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "speed", "0", MESSAGE), 0);
    EXPECT_EQ(OPTIONS.SPEED, 0);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "speed", "5000", MESSAGE), 0);
    EXPECT_EQ(OPTIONS.SPEED, 5000);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "seed", "-12.9", MESSAGE), 0);
    EXPECT_EQ(OPTIONS.SEED, -12.9);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "linger", "61", MESSAGE), -1);
    EXPECT_NE(MESSAGE.find("bad linger=61"), std::string::npos) << MESSAGE;
    EXPECT_EQ(OPTIONS.LINGER, 2);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "seed", "x", MESSAGE), -1);
    EXPECT_EQ(OPTIONS.SEED, -12.9);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "utm_source", "x", MESSAGE), -1);
    EXPECT_EQ(CHANGEPAGEOPTION(OPTIONS, "seed", "", MESSAGE), 0);
    EXPECT_EQ(OPTIONS.HASSEED, 0);
    EXPECT_EQ(PAGEQUERY(OPTIONS), "speed=5000&size=320x240");
    // The address's own rule still holds after a change.
    EXPECT_EQ(SETPAGEOPTION(OPTIONS, "speed", "7", MESSAGE), -1);
    EXPECT_NE(MESSAGE.find("given twice"), std::string::npos) << MESSAGE;
}

// The address of a set of options holds what differs from the defaults, in
// a fixed order, the seed as it counts; read back, it gives the same options.
TEST(PageOptions, QueryHoldsWhatDiffersFromTheDefaultsAndReadsBack) {
    const struct {
        std::vector<PAIR> PAIRS;
        const char* QUERY;
    } CASES[] = {
        {{}, ""},
        {{{"speed", "600"}, {"linger", "2"}}, ""},
        {{{"size", "7x1000"}, {"seed", "-7.5"}, {"utm_source", "mail"}}, "seed=-7&size=7x1000"},
        {{{"seed", "-0.5"}}, "seed=0"},
        {{{"seed", "9.2e18"}, {"steps", "0"}}, "seed=9200000000000000000&steps=0"},
        {{{"linger", "0"}, {"speed", "0"}, {"steps", "922337203685477580"}},
         "speed=0&linger=0&steps=922337203685477580"},
        {{{"seed", "4294967297"}, {"speed", "1000001"}, {"linger", "60"}, {"size", "1x1"}},
         "seed=4294967297&speed=1000001&linger=60&size=1x1"},
    };
    for (const auto& CASE : CASES) {
        PAGEOPTIONS OPTIONS;
        ASSERT_EQ(READPAIRS(CASE.PAIRS, OPTIONS), "");
        const std::string QUERY = PAGEQUERY(OPTIONS);
        EXPECT_EQ(QUERY, CASE.QUERY);
        std::vector<PAIR> BACK;
        for (size_t AT = 0; AT < QUERY.size();) {
            size_t END = QUERY.find('&', AT);
            if (END == std::string::npos) END = QUERY.size();
            const std::string PART = QUERY.substr(AT, END - AT);
            BACK.push_back({PART.substr(0, PART.find('=')), PART.substr(PART.find('=') + 1)});
            AT = END + 1;
        }
        PAGEOPTIONS READBACK;
        ASSERT_EQ(READPAIRS(BACK, READBACK), "") << QUERY;
        EXPECT_EQ(READBACK.HASSEED, OPTIONS.HASSEED);
        EXPECT_EQ(PAGESEEDTEXT(READBACK.SEED), PAGESEEDTEXT(OPTIONS.SEED));
        EXPECT_EQ(READBACK.SPEED, OPTIONS.SPEED);
        EXPECT_EQ(READBACK.LINGER, OPTIONS.LINGER);
        EXPECT_EQ(READBACK.STEPS, OPTIONS.STEPS);
        EXPECT_EQ(READBACK.HASSIZE, OPTIONS.HASSIZE);
        EXPECT_EQ(READBACK.WIDTH, OPTIONS.WIDTH);
        EXPECT_EQ(READBACK.HEIGHT, OPTIONS.HEIGHT);
        EXPECT_EQ(PAGEQUERY(READBACK), QUERY);
    }
}

}  // namespace
