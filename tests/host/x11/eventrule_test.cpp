/*
 * Runs a table of X events through EVENTENDSHACK and compares the answer, -1 to end or 0 to carry
 * on. The same events are tried against a window of the program's own and against one it was
 * given. Keys and close requests count just in the first case, while destruction of the window
 * counts in both.
 */
#include "eventrule.h"

#include <gtest/gtest.h>

namespace {

struct EVENTCASE {
    const char* NAME;
    // OWN or GIVEN; it decides whether q, Q, Escape and a close request may end the run.
    int32_t ISOWNWINDOW;
    // In order: event type, -1 if it concerns the drawing window, keysym, and -1 for a close
    // request.
    HACKEVENT EVENT;
    int32_t ENDS;
};

constexpr int32_t OWN = -1;
constexpr int32_t GIVEN = 0;
constexpr uint32_t KEYSYMA = 0x61;
constexpr uint32_t KEYSYMSPACE = 0x20;
// Event numbers fixed by the X11 core protocol; these three must leave the run going.
constexpr int32_t XBUTTONPRESS = 4;
constexpr int32_t XMOTIONNOTIFY = 6;
constexpr int32_t XUNMAPNOTIFY = 18;

TEST(EventRule, WhichEventEndsVelmora) {
    const EVENTCASE CASES[] = {
        {"own window: q", OWN, {XKEYPRESS, -1, XKEYSYMQSMALL, 0}, -1},
        {"own window: Q", OWN, {XKEYPRESS, -1, XKEYSYMQCAPITAL, 0}, -1},
        {"own window: Escape", OWN, {XKEYPRESS, -1, XKEYSYMESCAPE, 0}, -1},
        {"own window: another key", OWN, {XKEYPRESS, -1, KEYSYMA, 0}, 0},
        {"own window: space", OWN, {XKEYPRESS, -1, KEYSYMSPACE, 0}, 0},
        {"own window: close request", OWN, {XCLIENTMESSAGE, -1, 0, -1}, -1},
        {"own window: another client message", OWN, {XCLIENTMESSAGE, -1, 0, 0}, 0},
        {"own window: destroyed", OWN, {XDESTROYNOTIFY, -1, 0, 0}, -1},
        {"own window: resized", OWN, {XCONFIGURENOTIFY, -1, 0, 0}, 0},
        {"own window: unmapped", OWN, {XUNMAPNOTIFY, -1, 0, 0}, 0},
        {"own window: button", OWN, {XBUTTONPRESS, -1, 0, 0}, 0},
        {"own window: pointer", OWN, {XMOTIONNOTIFY, -1, 0, 0}, 0},
        {"own window: another window destroyed", OWN, {XDESTROYNOTIFY, 0, 0, 0}, 0},
        {"own window: q on another window", OWN, {XKEYPRESS, 0, XKEYSYMQSMALL, 0}, 0},
        {"given window: destroyed", GIVEN, {XDESTROYNOTIFY, -1, 0, 0}, -1},
        {"given window: q", GIVEN, {XKEYPRESS, -1, XKEYSYMQSMALL, 0}, 0},
        {"given window: Escape", GIVEN, {XKEYPRESS, -1, XKEYSYMESCAPE, 0}, 0},
        {"given window: close request", GIVEN, {XCLIENTMESSAGE, -1, 0, -1}, 0},
        {"given window: resized", GIVEN, {XCONFIGURENOTIFY, -1, 0, 0}, 0},
        {"given window: another window destroyed", GIVEN, {XDESTROYNOTIFY, 0, 0, 0}, 0},
    };
    for (const EVENTCASE& CASE : CASES) {
        EXPECT_EQ(EVENTENDSHACK(CASE.ISOWNWINDOW, CASE.EVENT), CASE.ENDS) << CASE.NAME;
    }
}

}  // namespace
