/*
 * Runs CHOOSEPACE over a table of registry-like settings, each absent, of another type or a 32-bit
 * number, and compares the pace it returns with the one wanted. The rows show that the speed alone
 * decides whether the saver is paced: without a number up to LARGESTSPEED, delay and linger count
 * for nothing. Once it is paced, a delay or linger that is missing, mistyped or too large falls
 * back to its own default and leaves the other as set.
 */
#include "pacechoice.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "pacing.h"

namespace {

// Both carry the number 0, which is itself a valid speed: were the kind ignored, "speed of another
// type" would come out as paced and flat out.
constexpr PACEVALUE ABSENT{VALUEABSENT, 0};
constexpr PACEVALUE OTHER{VALUEOTHER, 0};

constexpr PACEVALUE DWORDOF(uint32_t VALUE) { return PACEVALUE{VALUEDWORD, VALUE}; }

struct PACECASE {
    const char* WHAT;
    PACEVALUE SPEED;
    PACEVALUE DELAY;
    PACEVALUE LINGER;
    SAVERPACE WANT;
};

TEST(PaceChoice, SpeedPacesTheSaverByVelmorasRulesAndRanges) {
    const PACECASE CASES[] = {
        {"nothing set", ABSENT, ABSENT, ABSENT, {0, 0, 0, 0}},
        {"delay and linger without speed", ABSENT, DWORDOF(5000), DWORDOF(9), {0, 0, 0, 0}},
        {"speed of another type", OTHER, DWORDOF(5000), DWORDOF(9), {0, 0, 0, 0}},
        {"speed one past the largest", DWORDOF(LARGESTSPEED + 1), ABSENT, ABSENT, {0, 0, 0, 0}},
        {"speed as a negative 32-bit number", DWORDOF(0xFFFFFFFFu), ABSENT, ABSENT, {0, 0, 0, 0}},
        {"speed alone", DWORDOF(600), ABSENT, ABSENT, {-1, 600, DEFAULTDELAY, DEFAULTLINGER}},
        {"speed 0 is flat out", DWORDOF(0), ABSENT, ABSENT, {-1, 0, DEFAULTDELAY, DEFAULTLINGER}},
        {"speed 1", DWORDOF(1), ABSENT, ABSENT, {-1, 1, DEFAULTDELAY, DEFAULTLINGER}},
        {"the largest speed", DWORDOF(LARGESTSPEED), ABSENT, ABSENT, {-1, LARGESTSPEED, DEFAULTDELAY, DEFAULTLINGER}},
        {"all three", DWORDOF(300), DWORDOF(40000), DWORDOF(5), {-1, 300, 40000, 5}},
        {"delay 0 and linger 0", DWORDOF(300), DWORDOF(0), DWORDOF(0), {-1, 300, 0, 0}},
        {"the largest delay and linger", DWORDOF(300), DWORDOF(LARGESTDELAY), DWORDOF(LARGESTLINGER),
         {-1, 300, LARGESTDELAY, LARGESTLINGER}},
        {"delay and linger one past the largest", DWORDOF(300), DWORDOF(LARGESTDELAY + 1), DWORDOF(LARGESTLINGER + 1),
         {-1, 300, DEFAULTDELAY, DEFAULTLINGER}},
        {"delay and linger of another type", DWORDOF(300), OTHER, OTHER, {-1, 300, DEFAULTDELAY, DEFAULTLINGER}},
        {"a bad delay leaves the linger", DWORDOF(300), OTHER, DWORDOF(7), {-1, 300, DEFAULTDELAY, 7}},
        {"a bad linger leaves the delay", DWORDOF(300), DWORDOF(1000), DWORDOF(0xFFFFFFFFu), {-1, 300, 1000, DEFAULTLINGER}},
    };
    for (const PACECASE& CASE : CASES) {
        const SAVERPACE GOT = CHOOSEPACE(CASE.SPEED, CASE.DELAY, CASE.LINGER);
        EXPECT_EQ(GOT.PACED, CASE.WANT.PACED) << CASE.WHAT;
        // With no pace, only PACED is compared, so the zeros after it in those rows demand nothing
        // of the other fields.
        if (CASE.WANT.PACED == 0) continue;
        EXPECT_EQ(GOT.SPEED, CASE.WANT.SPEED) << CASE.WHAT;
        EXPECT_EQ(GOT.DELAY, CASE.WANT.DELAY) << CASE.WHAT;
        EXPECT_EQ(GOT.LINGER, CASE.WANT.LINGER) << CASE.WHAT;
    }
}

}  // namespace
