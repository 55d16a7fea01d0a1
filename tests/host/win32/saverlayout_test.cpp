/*
 * Checks how PLANSAVERLAYOUT places the window, the canvas and the black bands, full-screen and in
 * a preview, and what CANVASUNSCALED then says of such a plan. Full-screen, the bounds, the
 * virtual screen and the window are in screen coordinates, while the canvas and the bands count
 * from the window's top-left corner. Each full-screen plan is compared with its table row and
 * then, through AREA, OVERLAP and INSIDE, shown to fill the window without gap or overlap, so a
 * mistake in the table itself would show too.
 */
#include "saverlayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// Beside the record, where the test macros look for them.
static bool operator==(LAYOUTRECT A, LAYOUTRECT B) {
    return A.LEFT == B.LEFT && A.TOP == B.TOP && A.RIGHT == B.RIGHT && A.BOTTOM == B.BOTTOM;
}

// GoogleTest uses this as well for both sides of a failed EXPECT_EQ, which would otherwise print
// as raw bytes.
static std::ostream& operator<<(std::ostream& OUT, LAYOUTRECT R) {
    return OUT << "(" << R.LEFT << ", " << R.TOP << ")-(" << R.RIGHT << ", " << R.BOTTOM << ")";
}

namespace {

// The width is widened to 64 bits before the multiplication, so the product is not cut to 32.
// RIGHT and BOTTOM lie just outside: (1024, 0)-(1824, 768) is 800 x 768.
int64_t AREA(LAYOUTRECT R) { return static_cast<int64_t>(R.RIGHT - R.LEFT) * (R.BOTTOM - R.TOP); }

// The comparisons are strict, so rectangles that only share an edge do not overlap: a canvas that
// ends at 1024 and a band that starts at 1024 have no pixel in common.
bool OVERLAP(LAYOUTRECT A, LAYOUTRECT B) {
    return A.LEFT < B.RIGHT && B.LEFT < A.RIGHT && A.TOP < B.BOTTOM && B.TOP < A.BOTTOM;
}

// Empty and inverted rectangles fail too, since their zero or wrongly signed sides would spoil the
// sum of areas.
bool INSIDE(LAYOUTRECT R, int32_t WIDTH, int32_t HEIGHT) {
    return R.LEFT >= 0 && R.TOP >= 0 && R.RIGHT <= WIDTH && R.BOTTOM <= HEIGHT && R.LEFT < R.RIGHT && R.TOP < R.BOTTOM;
}

struct LAYOUTCASE {
    const char* NAME;
    LAYOUTRECT BOUNDS;
    LAYOUTRECT VIRTUALSCREEN;
    LAYOUTRECT WINDOW;
    // -1 where the window is the primary screen alone, 0 once it reaches beyond it.
    int32_t MAXIMIZED;
    LAYOUTRECT CANVAS;
    // Compared by index, so the order counts: above and below the canvas at the window's full
    // width, then left and right at the canvas's height. A side with no room has no entry.
    std::vector<LAYOUTRECT> BLACK;
};

// Monitors as the platform reports them: the primary screen always from
// (0, 0), the others anywhere around it.
TEST(SaverLayout, FullScreenCoversEveryMonitorWithTheCanvasOnThePrimary) {
    // The window is the smallest rectangle around both the primary and the virtual screen; an
    // empty virtual screen adds nothing. With three monitors it runs from (-1024, -200) to (3200,
    // 1324), 4224 x 1524, and the canvas moves by (1024, 200) to (1024, 200)-(2944, 1280).
    const LAYOUTCASE CASES[] = {
        {"one monitor: as ever", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, -1, {0, 0, 1024, 768}, {}},
        {"no virtual screen reported", {0, 0, 800, 600}, {0, 0, 0, 0}, {0, 0, 800, 600}, -1, {0, 0, 800, 600}, {}},
        {"second monitor right, smaller",
         {0, 0, 1024, 768},
         {0, 0, 1824, 768},
         {0, 0, 1824, 768},
         0,
         {0, 0, 1024, 768},
         {{1024, 0, 1824, 768}}},
        {"second monitor right, larger: the virtual screen is taller",
         {0, 0, 800, 600},
         {0, 0, 1824, 768},
         {0, 0, 1824, 768},
         0,
         {0, 0, 800, 600},
         {{0, 600, 1824, 768}, {800, 0, 1824, 600}}},
        {"second monitor left: negative origin",
         {0, 0, 1920, 1080},
         {-1280, 0, 1920, 1080},
         {-1280, 0, 1920, 1080},
         0,
         {1280, 0, 3200, 1080},
         {{0, 0, 1280, 1080}}},
        {"second monitor above",
         {0, 0, 1920, 1080},
         {0, -900, 1920, 1080},
         {0, -900, 1920, 1080},
         0,
         {0, 900, 1920, 1980},
         {{0, 0, 1920, 900}}},
        {"three monitors: left and above, right and below",
         {0, 0, 1920, 1080},
         {-1024, -200, 3200, 1324},
         {-1024, -200, 3200, 1324},
         0,
         {1024, 200, 2944, 1280},
         {{0, 0, 4224, 200}, {0, 1280, 4224, 1524}, {0, 200, 1024, 1280}, {2944, 200, 4224, 1280}}},
        {"monitors stacked below with the primary in the middle of the width",
         {0, 0, 1280, 1024},
         {-320, 0, 1600, 2104},
         {-320, 0, 1600, 2104},
         0,
         {320, 0, 1600, 1024},
         {{0, 1024, 1920, 2104}, {0, 0, 320, 1024}, {1600, 0, 1920, 1024}}},
        {"a virtual screen that leaves out part of the primary",
         {0, 0, 800, 600},
         {100, 100, 900, 700},
         {0, 0, 900, 700},
         0,
         {0, 0, 800, 600},
         {{0, 600, 900, 700}, {800, 0, 900, 600}}},
    };
    for (const LAYOUTCASE& CASE : CASES) {
        const SAVERLAYOUT LAYOUT = PLANSAVERLAYOUT(0, CASE.BOUNDS, CASE.VIRTUALSCREEN);
        EXPECT_EQ(LAYOUT.WINDOW, CASE.WINDOW) << CASE.NAME;
        EXPECT_EQ(LAYOUT.MAXIMIZED, CASE.MAXIMIZED) << CASE.NAME;
        EXPECT_EQ(LAYOUT.CANVAS, CASE.CANVAS) << CASE.NAME;
        // An ASSERT, as the loop below indexes CASE.BLACK up to BLACKCOUNT and a larger count
        // would read past its end. A failure here ends the whole test, later cases included.
        ASSERT_EQ(LAYOUT.BLACKCOUNT, static_cast<int32_t>(CASE.BLACK.size())) << CASE.NAME;
        for (int32_t K = 0; K < LAYOUT.BLACKCOUNT; ++K) EXPECT_EQ(LAYOUT.BLACK[K], CASE.BLACK[K]) << CASE.NAME;

        // The canvas is the primary screen 1:1, and the canvas and the black
        // bands together cover the window exactly once: nothing of any
        // monitor is left unpainted, nothing painted twice.
        EXPECT_EQ(LAYOUT.CANVAS.RIGHT - LAYOUT.CANVAS.LEFT, CASE.BOUNDS.RIGHT - CASE.BOUNDS.LEFT) << CASE.NAME;
        EXPECT_EQ(LAYOUT.CANVAS.BOTTOM - LAYOUT.CANVAS.TOP, CASE.BOUNDS.BOTTOM - CASE.BOUNDS.TOP) << CASE.NAME;
        // Back in screen coordinates the canvas must land on the primary: with a monitor to the
        // left, 1280 + -1280 = 0.
        EXPECT_EQ(LAYOUT.CANVAS.LEFT + LAYOUT.WINDOW.LEFT, CASE.BOUNDS.LEFT) << CASE.NAME;
        EXPECT_EQ(LAYOUT.CANVAS.TOP + LAYOUT.WINDOW.TOP, CASE.BOUNDS.TOP) << CASE.NAME;
        const int32_t WIDTH = LAYOUT.WINDOW.RIGHT - LAYOUT.WINDOW.LEFT;
        const int32_t HEIGHT = LAYOUT.WINDOW.BOTTOM - LAYOUT.WINDOW.TOP;
        std::vector<LAYOUTRECT> PARTS(LAYOUT.BLACK, LAYOUT.BLACK + LAYOUT.BLACKCOUNT);
        PARTS.push_back(LAYOUT.CANVAS);
        // Parts that all lie inside the window and never overlap can reach its area only by
        // filling it. With the larger monitor on the right, 480000 for the canvas, 306432 below
        // and 614400 beside it make 1400832, which is 1824 x 768.
        int64_t TOTAL = 0;
        for (size_t I = 0; I < PARTS.size(); ++I) {
            EXPECT_TRUE(INSIDE(PARTS[I], WIDTH, HEIGHT)) << CASE.NAME << ": " << PARTS[I];
            TOTAL += AREA(PARTS[I]);
            for (size_t J = I + 1; J < PARTS.size(); ++J) {
                EXPECT_FALSE(OVERLAP(PARTS[I], PARTS[J])) << CASE.NAME << ": " << PARTS[I] << " and " << PARTS[J];
            }
        }
        EXPECT_EQ(TOTAL, static_cast<int64_t>(WIDTH) * HEIGHT) << CASE.NAME;
    }
}

TEST(SaverLayout, PreviewFillsTheHostWhateverTheMonitors) {
    // Only the size, 200 x 150, should survive into the plan; the offset (300, 200) must not, as
    // the window and canvas expected below start at (0, 0).
    const LAYOUTRECT HOST{300, 200, 500, 350};
    const LAYOUTRECT VIRTUALSCREENS[] = {{0, 0, 1024, 768}, {-1280, -900, 1920, 1080}, {0, 0, 0, 0}};
    for (const LAYOUTRECT VIRTUALSCREEN : VIRTUALSCREENS) {
        const SAVERLAYOUT LAYOUT = PLANSAVERLAYOUT(-1, HOST, VIRTUALSCREEN);
        // The parentheses keep the preprocessor from splitting the braced list at its commas into
        // extra macro arguments.
        EXPECT_EQ(LAYOUT.WINDOW, (LAYOUTRECT{0, 0, 200, 150})) << VIRTUALSCREEN;
        EXPECT_EQ(LAYOUT.CANVAS, (LAYOUTRECT{0, 0, 200, 150})) << VIRTUALSCREEN;
        EXPECT_EQ(LAYOUT.MAXIMIZED, 0) << VIRTUALSCREEN;
        EXPECT_EQ(LAYOUT.BLACKCOUNT, 0) << VIRTUALSCREEN;
    }
}

// A paint may put the painted parts of the canvas alone where the canvas
// lies 1:1: on the primary screen, with or without other monitors; not in
// a preview, where it is scaled, unless the host has the canvas's size.
TEST(SaverLayout, APartOfTheCanvasHasItsPlaceOnlyWhereTheCanvasIsNotScaled) {
    const struct {
        const char* NAME;
        int32_t ISPREVIEW;
        LAYOUTRECT BOUNDS;
        LAYOUTRECT VIRTUALSCREEN;
        int32_t WIDTH;
        int32_t HEIGHT;
        // -1 needs both sides to match: 1024 x 700 has the canvas's width but not its height and
        // gives 0, while (10, 10)-(1034, 778) is 1024 x 768 and gives -1 in spite of its offset.
        int32_t UNSCALED;
    } CASES[] = {
        {"one monitor", 0, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1024, 768, -1},
        {"a second monitor to the left", 0, {0, 0, 1024, 768}, {-1280, 0, 1024, 1024}, 1024, 768, -1},
        {"a preview", -1, {300, 200, 500, 350}, {0, 0, 0, 0}, 1024, 768, 0},
        {"a preview as wide as the canvas", -1, {0, 0, 1024, 700}, {0, 0, 0, 0}, 1024, 768, 0},
        {"a preview of the canvas's size", -1, {10, 10, 1034, 778}, {0, 0, 0, 0}, 1024, 768, -1},
    };
    for (const auto& CASE : CASES) {
        const SAVERLAYOUT LAYOUT = PLANSAVERLAYOUT(CASE.ISPREVIEW, CASE.BOUNDS, CASE.VIRTUALSCREEN);
        EXPECT_EQ(CANVASUNSCALED(LAYOUT, CASE.WIDTH, CASE.HEIGHT), CASE.UNSCALED) << CASE.NAME;
    }
}

}  // namespace
