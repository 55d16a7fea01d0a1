// Where the saver window goes and what each paint puts where.
//
// The canvas always has the primary screen's size. In full-screen mode the
// window covers every monitor: it spans the virtual screen (the rectangle
// that holds all monitors, whose origin is negative when a monitor lies left
// of or above the primary one), each paint puts the whole canvas 1:1 on the
// primary screen's rectangle and paints the rest black, so that no other
// monitor goes on showing the desktop. With one monitor the virtual screen
// is the primary screen and the window is exactly what it always was: the
// primary screen from (0, 0), made maximized, the canvas over all of it and
// nothing black.
//
// A maximized window is kept to one monitor by the platform, so a window
// over several is made without WS_MAXIMIZE (MAXIMIZED 0).
//
// In preview mode the window fills the preview host from its top-left
// corner and each paint puts the whole canvas, scaled, over all of it.
//
// Portable: rectangles as the platform's RECT, in 32-bit signed integers,
// right and bottom exclusive.
#pragma once
#include <cstdint>

struct LAYOUTRECT {
    int32_t LEFT;
    int32_t TOP;
    int32_t RIGHT;
    int32_t BOTTOM;
};

constexpr int32_t LAYOUTMAXBLACK = 4;

struct SAVERLAYOUT {
    LAYOUTRECT WINDOW;    // as CreateWindowExA takes it: screen coordinates, or the host's client coordinates
    int32_t MAXIMIZED;    // -1: the window is made with WS_MAXIMIZE
    LAYOUTRECT CANVAS;    // client coordinates that receive the whole canvas
    int32_t BLACKCOUNT;   // how many of BLACK are used
    LAYOUTRECT BLACK[LAYOUTMAXBLACK];  // client coordinates painted black: the window less CANVAS
};

// BOUNDS: the desktop window's rectangle (the primary screen) in full-screen
// mode, the preview host's in preview mode. VIRTUALSCREEN: the virtual
// screen (SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN,
// SM_CYVIRTUALSCREEN), read in full-screen mode only; an empty one counts
// as the primary screen.
SAVERLAYOUT PLANSAVERLAYOUT(int32_t ISPREVIEW, LAYOUTRECT BOUNDS, LAYOUTRECT VIRTUALSCREEN);

// -1 when each paint puts a WIDTH x HEIGHT canvas 1:1 (not scaled), so that
// a part of the canvas can be put in its place alone; 0 otherwise.
int32_t CANVASUNSCALED(const SAVERLAYOUT& LAYOUT, int32_t WIDTH, int32_t HEIGHT);
