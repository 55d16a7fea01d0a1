/*
 * Plans in plain integer arithmetic where the window, the canvas and the black bands go.
 * Full-screen planning joins the primary screen with the virtual screen, then shifts the canvas
 * from screen to client coordinates by subtracting the window's origin.
 */
#include "saverlayout.h"

#include <algorithm>

namespace {

int32_t ISEMPTY(LAYOUTRECT R) { return (R.RIGHT <= R.LEFT || R.BOTTOM <= R.TOP) ? -1 : 0; }

int32_t SAMERECT(LAYOUTRECT A, LAYOUTRECT B) {
    return (A.LEFT == B.LEFT && A.TOP == B.TOP && A.RIGHT == B.RIGHT && A.BOTTOM == B.BOTTOM) ? -1 : 0;
}

// Dropping empty bands keeps BLACKCOUNT exact. There is no bounds check: the planner's four calls
// just fill LAYOUTMAXBLACK.
void ADDBLACK(SAVERLAYOUT& LAYOUT, LAYOUTRECT R) {
    if (ISEMPTY(R) == 0) LAYOUT.BLACK[LAYOUT.BLACKCOUNT++] = R;
}

}  // namespace

SAVERLAYOUT PLANSAVERLAYOUT(int32_t ISPREVIEW, LAYOUTRECT BOUNDS, LAYOUTRECT VIRTUALSCREEN) {
    const int32_t WIDTH = BOUNDS.RIGHT - BOUNDS.LEFT;
    const int32_t HEIGHT = BOUNDS.BOTTOM - BOUNDS.TOP;
    SAVERLAYOUT LAYOUT{};
    // MAXIMIZED and BLACKCOUNT stay 0 from the initializer, and VIRTUALSCREEN is ignored.
    if (ISPREVIEW != 0) {
        LAYOUT.WINDOW = {0, 0, WIDTH, HEIGHT};
        LAYOUT.CANVAS = LAYOUT.WINDOW;
        return LAYOUT;
    }

    // The primary screen always belongs to what is covered, whatever the
    // virtual screen says.
    LAYOUTRECT COVER = BOUNDS;
    if (ISEMPTY(VIRTUALSCREEN) == 0) {
        COVER.LEFT = std::min(COVER.LEFT, VIRTUALSCREEN.LEFT);
        COVER.TOP = std::min(COVER.TOP, VIRTUALSCREEN.TOP);
        COVER.RIGHT = std::max(COVER.RIGHT, VIRTUALSCREEN.RIGHT);
        COVER.BOTTOM = std::max(COVER.BOTTOM, VIRTUALSCREEN.BOTTOM);
    }
    LAYOUT.WINDOW = COVER;
    LAYOUT.MAXIMIZED = SAMERECT(COVER, BOUNDS);

    const int32_t CLIENTWIDTH = COVER.RIGHT - COVER.LEFT;
    const int32_t CLIENTHEIGHT = COVER.BOTTOM - COVER.TOP;
    // With a 1920x1080 primary at (0, 0) and a virtual screen from -1280 to 1920, CANVAS spans
    // 1280 to 3200, and only the left band, 1280 wide, is kept.
    const LAYOUTRECT CANVAS{BOUNDS.LEFT - COVER.LEFT, BOUNDS.TOP - COVER.TOP, BOUNDS.LEFT - COVER.LEFT + WIDTH,
                            BOUNDS.TOP - COVER.TOP + HEIGHT};
    LAYOUT.CANVAS = CANVAS;
    // Full-width bands above and below the canvas, and beside it the bands
    // of its own rows: together exactly the window less the canvas.
    ADDBLACK(LAYOUT, {0, 0, CLIENTWIDTH, CANVAS.TOP});
    ADDBLACK(LAYOUT, {0, CANVAS.BOTTOM, CLIENTWIDTH, CLIENTHEIGHT});
    ADDBLACK(LAYOUT, {0, CANVAS.TOP, CANVAS.LEFT, CANVAS.BOTTOM});
    ADDBLACK(LAYOUT, {CANVAS.RIGHT, CANVAS.TOP, CLIENTWIDTH, CANVAS.BOTTOM});
    return LAYOUT;
}

// Only the size counts: a canvas shifted within the window is still unscaled.
int32_t CANVASUNSCALED(const SAVERLAYOUT& LAYOUT, int32_t WIDTH, int32_t HEIGHT) {
    const LAYOUTRECT& C = LAYOUT.CANVAS;
    return (C.RIGHT - C.LEFT == WIDTH && C.BOTTOM - C.TOP == HEIGHT) ? -1 : 0;
}
