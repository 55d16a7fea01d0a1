// The parameters of velmora.html, read from its address:
//
//     velmora.html?seed=S&speed=N&linger=T&steps=N&size=WxH
//
// - seed: velmora-render's seed rule (PARSESEED); without it the page picks
//   a seed for every picture.
// - speed: steps per frame, a whole number from 0 to LARGESTSPEED; 0 draws
//   flat out. Default DEFAULTSPEED, a frame every DEFAULTDELAY microseconds,
//   as velmora for X11 (pacing.h).
// - linger: seconds that a finished cycle's picture rests before the white
//   pass, a whole number from 0 to LARGESTLINGER. Default DEFAULTLINGER.
// - steps: draw exactly N steps (0 to STEPSLIMIT) and hold the picture.
// - size: WxH, a canvas of that size shown scaled, instead of the window's
//   size in device pixels; the BMP file of it must fit 4294967295 bytes.
//
// SETPAGEOPTION reads one NAME=VALUE pair into OPTIONS: 0, or -1 with a
// one-line MESSAGE that names the parameter and its rule. A name that the
// page does not know and a name given twice are refused too.
//
// Portable: no platform call.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pacing.h"

struct PAGEOPTIONS {
    int32_t HASSEED;  // -1 when seed was given
    double SEED;
    int64_t SPEED;
    int64_t LINGER;   // seconds
    int64_t STEPS;    // -1: draw for ever
    int32_t HASSIZE;  // -1 when size was given
    int32_t WIDTH;
    int32_t HEIGHT;
    int32_t GIVEN;    // one bit per parameter already read
};

PAGEOPTIONS DEFAULTPAGEOPTIONS();

int32_t SETPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE);
