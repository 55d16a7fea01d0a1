#include "windowwatch.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct PARENTCASE {
    const char* NAME;
    PREVIEWPARENTFACTS FACTS;
    int32_t USABLE;
};

TEST(WindowWatch, OnlyAWindowThatCanBeShownHostsThePreview) {
    const PARENTCASE CASES[] = {
        {"a host window on the desktop", {-1, 0, -1}, -1},
        {"no window: stale, made up, HWND_MESSAGE", {0, 0, 0}, 0},
        {"the desktop window itself", {-1, -1, 0}, 0},
        {"a message-only window or its child", {-1, 0, 0}, 0},
        // Inconsistent facts (the platform may change between two calls):
        // every one that speaks against the parent is enough.
        {"gone between two looks", {0, 0, -1}, 0},
        {"the desktop, looked at while it seemed to be under itself", {-1, -1, -1}, 0},
    };
    for (const PARENTCASE& CASE : CASES) {
        EXPECT_EQ(PREVIEWPARENTUSABLE(CASE.FACTS), CASE.USABLE) << CASE.NAME;
    }
}

struct WATCHCASE {
    int32_t ISPREVIEW;
    int32_t WINDOWEXISTS;
    int32_t PARENTEXISTS;
    int32_t ACTION;
};

TEST(WindowWatch, AWindowOrHostThatIsGoneEndsTheLoop) {
    const WATCHCASE CASES[] = {
        {-1, -1, -1, WATCHKEEP},
        // The host has gone but the saver's child is still there: destroying
        // it takes the ordinary way out through WM_DESTROY.
        {-1, -1, 0, WATCHDESTROY},
        // Both gone, as when the host's process is killed: nothing more will
        // arrive for the window.
        {-1, 0, 0, WATCHLEAVE},
        {-1, 0, -1, WATCHLEAVE},
        // Full screen has no host; HWNDPARENT is null and IsWindow false.
        {0, -1, 0, WATCHKEEP},
        {0, -1, -1, WATCHKEEP},
        {0, 0, 0, WATCHLEAVE},
    };
    for (const WATCHCASE& CASE : CASES) {
        EXPECT_EQ(CHOOSEWATCHACTION(CASE.ISPREVIEW, CASE.WINDOWEXISTS, CASE.PARENTEXISTS), CASE.ACTION)
            << "preview " << CASE.ISPREVIEW << ", window " << CASE.WINDOWEXISTS << ", parent " << CASE.PARENTEXISTS;
    }
}

TEST(WindowWatch, TheLoopEndsOnQuitAndOnFailure) {
    EXPECT_EQ(MESSAGELOOPGOESON(1), -1);
    EXPECT_EQ(MESSAGELOOPGOESON(INT32_MAX), -1);
    EXPECT_EQ(MESSAGELOOPGOESON(0), 0) << "WM_QUIT";
    EXPECT_EQ(MESSAGELOOPGOESON(-1), 0) << "GetMessageA failed";
    EXPECT_EQ(MESSAGELOOPGOESON(INT32_MIN), 0);
}

}  // namespace
