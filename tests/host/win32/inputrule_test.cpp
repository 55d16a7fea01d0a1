/*
 * Checks two input rules: which window messages end the saver, and whether the pointer has left
 * its starting place. Each test runs a table of cases through CLASSIFYINPUT or POINTERHASMOVED and
 * names the failing row. Flags use -1 for yes and 0 for no, both in the preview argument and in
 * the expected MOVED value.
 */
#include "inputrule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The table below expects these to pass even in full screen; the messages that have an effect take
// their numbers from inputrule.h.
constexpr uint32_t WMNULL = 0x0000;
constexpr uint32_t WMCREATE = 0x0001;
constexpr uint32_t WMPAINT = 0x000F;
constexpr uint32_t WMKEYUP = 0x0101;
constexpr uint32_t WMCHAR = 0x0102;
constexpr uint32_t WMSYSKEYUP = 0x0105;
constexpr uint32_t WMTIMER = 0x0113;
constexpr uint32_t WMLBUTTONUP = 0x0202;
constexpr uint32_t WMLBUTTONDBLCLK = 0x0203;
constexpr uint32_t WMRBUTTONUP = 0x0205;
constexpr uint32_t WMMBUTTONUP = 0x0208;
constexpr uint32_t WMMOUSEWHEEL = 0x020A;
constexpr uint32_t WMXBUTTONDOWN = 0x020B;
constexpr uint32_t WMMOUSEHWHEEL = 0x020E;
constexpr uint32_t WMNCMOUSEMOVE = 0x00A0;
constexpr uint32_t WMCLOSE = 0x0010;

struct INPUTCASE {
    uint32_t MESSAGE;
    int32_t FULLSCREEN;
};

TEST(InputRule, WhichMessagesEndTheSaver) {
    const INPUTCASE CASES[] = {
        {INPUTWMKEYDOWN, INPUTCLOSES},        {INPUTWMSYSKEYDOWN, INPUTCLOSES},
        {INPUTWMLBUTTONDOWN, INPUTCLOSES},    {INPUTWMRBUTTONDOWN, INPUTCLOSES},
        {INPUTWMMBUTTONDOWN, INPUTCLOSES},    {INPUTWMMOUSEMOVE, INPUTCHECKSPOINTER},
        {WMKEYUP, INPUTPASSES},               {WMSYSKEYUP, INPUTPASSES},
        {WMCHAR, INPUTPASSES},                {WMLBUTTONUP, INPUTPASSES},
        {WMRBUTTONUP, INPUTPASSES},           {WMMBUTTONUP, INPUTPASSES},
        {WMLBUTTONDBLCLK, INPUTPASSES},       {WMMOUSEWHEEL, INPUTPASSES},
        {WMMOUSEHWHEEL, INPUTPASSES},         {WMXBUTTONDOWN, INPUTPASSES},
        {WMNCMOUSEMOVE, INPUTPASSES},         {WMNULL, INPUTPASSES},
        {WMCREATE, INPUTPASSES},              {WMPAINT, INPUTPASSES},
        {WMTIMER, INPUTPASSES},               {WMCLOSE, INPUTPASSES},
    };
    for (const INPUTCASE& CASE : CASES) {
        EXPECT_EQ(CLASSIFYINPUT(0, CASE.MESSAGE), CASE.FULLSCREEN) << "full screen, message " << CASE.MESSAGE;
        // In the preview each row must pass, whatever its full-screen column says: INPUTWMKEYDOWN
        // closes with 0 as the first argument but passes with -1.
        EXPECT_EQ(CLASSIFYINPUT(-1, CASE.MESSAGE), INPUTPASSES) << "preview, message " << CASE.MESSAGE;
    }
}

struct POINTERCASE {
    POINTERPOSITION NOW;
    POINTERPOSITION START;
    int32_t MOVED;
};

TEST(InputRule, AnyChangeOfThePointerPositionCounts) {
    // (384, 512) swaps the start's coordinates, so comparing only their sums would miss the move.
    // In the last row the X difference is -4294967295, which a 32-bit subtraction cannot hold.
    const POINTERCASE CASES[] = {
        {{512, 384}, {512, 384}, 0},
        {{0, 0}, {0, 0}, 0},
        {{-5, 7}, {-5, 7}, 0},
        {{513, 384}, {512, 384}, -1},
        {{511, 384}, {512, 384}, -1},
        {{512, 385}, {512, 384}, -1},
        {{512, 383}, {512, 384}, -1},
        {{513, 385}, {512, 384}, -1},
        {{384, 512}, {512, 384}, -1},
        {{INT32_MIN, 0}, {INT32_MAX, 0}, -1},
    };
    for (const POINTERCASE& CASE : CASES) {
        EXPECT_EQ(POINTERHASMOVED(CASE.NOW, CASE.START), CASE.MOVED)
            << "now (" << CASE.NOW.X << ", " << CASE.NOW.Y << "), start (" << CASE.START.X << ", " << CASE.START.Y
            << ")";
    }
}

}  // namespace
