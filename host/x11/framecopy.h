// The presenter's copy of the canvas into a frame of the window's size.
//
// CHOOSEPIXELLAYOUT decides whether velmora can draw on a visual: TrueColor
// of depth 24 or 32, 32 bits per pixel, with red, green and blue each one
// whole byte of the pixel; or TrueColor of depth 15 or 16 in 16 bits per
// pixel, each channel a run of at most 8 bits. For 32-bit pixels it gives
// the shifts that move the canvas's channels (0xAARRGGBB) to where the
// server wants them in the pixel word as it lies in memory (server byte
// order folded in), and the bits that must be set in every pixel (the alpha
// byte of a depth-32 visual: opaque). For 16-bit pixels it gives, per
// channel, the bits of each of its 256 values in the pixel as it lies in
// memory: the value rounded to the nearest of the channel's levels.
// Returns 0, or -1 for any other visual.
//
// SOURCEINDEX maps a frame position to the canvas position that it shows:
// the canvas pixel under the centre of the frame pixel, so equal sizes map
// 1 : 1 and every result lies within 0 to SOURCESIZE - 1.
// FILLSCALEMAP writes SOURCEINDEX for D = 0 to DESTSIZE - 1 into MAP.
//
// COPYFRAME fills the FRAMEWIDTH x FRAMEHEIGHT frame of 32-bit pixels (rows
// FRAMEPITCH words apart) from the CANVASWIDTH x CANVASHEIGHT canvas block,
// pixel (x, y) from canvas pixel (XMAP[x], YMAP[y]), converted by LAYOUT.
// COPYFRAMEPART does the same for the frame pixels X0 <= x < X1,
// Y0 <= y < Y1 alone, in a frame of LAYOUT's pixel size whose rows lie
// FRAMEROWBYTES apart. Both read every canvas word with a relaxed atomic
// load, so they may run while the animation draws (the canvas's contract),
// and allocate nothing.
//
// DESTSPAN gives the frame positions [D0, D1) whose canvas positions, by
// MAP (a scale map of DESTSIZE entries), lie in [S0, S1): where a changed
// part of the canvas shows in the frame.

//
// Portable: no platform call.
#pragma once
#include <cstdint>

struct VISUALFORMAT {
    int32_t ISTRUECOLOR;   // -1 for the TrueColor class
    int32_t DEPTH;
    int32_t BITSPERPIXEL;
    uint32_t REDMASK;
    uint32_t GREENMASK;
    uint32_t BLUEMASK;
    int32_t MSBFIRST;      // -1 when the server wants pixels most significant byte first
};

struct PIXELLAYOUT {
    int32_t BYTESPERPIXEL;  // 4 or 2
    int32_t REDSHIFT;       // 4-byte pixels
    int32_t GREENSHIFT;
    int32_t BLUESHIFT;
    uint32_t FILL;          // set in every pixel
    int32_t ISCANVASLAYOUT; // -1 when the channels already lie as in the canvas
    uint16_t REDBITS[256];  // 2-byte pixels: each channel value's bits
    uint16_t GREENBITS[256];
    uint16_t BLUEBITS[256];
};

int32_t CHOOSEPIXELLAYOUT(const VISUALFORMAT& FORMAT, PIXELLAYOUT& LAYOUT);

int32_t SOURCEINDEX(int32_t D, int32_t DESTSIZE, int32_t SOURCESIZE);
void FILLSCALEMAP(int32_t* MAP, int32_t DESTSIZE, int32_t SOURCESIZE);

void COPYFRAME(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, uint32_t* FRAME, int32_t FRAMEWIDTH,
               int32_t FRAMEHEIGHT, int32_t FRAMEPITCH, const int32_t* XMAP, const int32_t* YMAP,
               const PIXELLAYOUT& LAYOUT);
void COPYFRAMEPART(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, char* FRAME, int32_t FRAMEROWBYTES,
                   int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, const int32_t* XMAP, const int32_t* YMAP,
                   const PIXELLAYOUT& LAYOUT);

void DESTSPAN(const int32_t* MAP, int32_t DESTSIZE, int32_t S0, int32_t S1, int32_t& D0, int32_t& D1);
