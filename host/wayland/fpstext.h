// The rates that -fps shows, drawn by velmora-wayland itself into a frame's
// pixels over the bottom-left corner: the two lines of the meter's TEXT in
// white on a black box, in a small built-in font (the compositor draws no
// text for a client).
//
// FPSTEXTBOX gives the box for a frame of WIDTH x HEIGHT: always the same
// place and size, large enough for the longest line the meter writes, cut
// to the frame. DRAWFPSTEXT fills it and draws the lines into PIXELS (rows
// STRIDE words apart); characters outside the font show as blanks.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

#include "dirtytiles.h"

DIRTYRECT FPSTEXTBOX(int32_t WIDTH, int32_t HEIGHT);
void DRAWFPSTEXT(uint32_t* PIXELS, int32_t WIDTH, int32_t HEIGHT, int32_t STRIDE, const char* const LINES[2]);
