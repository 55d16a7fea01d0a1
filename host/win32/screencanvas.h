// The canvas step of SETUPSCREENMODE: a canvas of the primary screen's size,
// or the end of the process.
//
// OPENSCREENCANVAS(WIDTH, HEIGHT) makes the canvas (OPENCANVAS). When the
// canvas cannot be made, whatever the reason (a size of 0 or less, no memory
// for the block), it raises error 1 "illegal function call" at line 71 of
// QZ_ScreenSaverKit::SETUPSCREENMODE: the abort report, exit code 1. It
// names that location itself, so it reports the same from any caller
// (REFUSECANVAS, shared with the X11 host).
//
// Portable: no platform call. Main thread, before the window thread starts.
#pragma once
#include <cstdint>

void OPENSCREENCANVAS(int32_t WIDTH, int32_t HEIGHT);
