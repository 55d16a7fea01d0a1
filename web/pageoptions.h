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
// SETPAGEOPTION reads one NAME=VALUE pair of the address into OPTIONS: 0,
// or -1 with a one-line MESSAGE that names the parameter and its rule. A
// name or value that holds a NUL, a known name given twice and a bad value
// are refused. A name that the page does not know (a mail or chat service
// tags links with utm_source, fbclid and the like) is taken and ignored:
// it is added to IGNORED, which lists such names once each, ", " between.
// Names and values are the bytes given, NULs included.
//
// CHANGEPAGEOPTION is the bar's: it sets a known parameter anew, whether or
// not it was given before; seed with an empty value takes the seed away (a
// seed for every picture). On a refusal OPTIONS stays as it was.
//
// PAGEQUERY is the address of OPTIONS: the parameters that differ from the
// defaults, in the order above, as SETPAGEOPTION reads them back to the
// same options (the seed as it counts, its whole part). PAGESEEDTEXT is
// that text of a seed.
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
    std::string IGNORED;
};

PAGEOPTIONS DEFAULTPAGEOPTIONS();

int32_t SETPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE);

int32_t CHANGEPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE);

std::string PAGEQUERY(const PAGEOPTIONS& OPTIONS);

std::string PAGESEEDTEXT(double SEED);
