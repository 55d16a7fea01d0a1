// The presenter's copy of the canvas into a frame of the window's size.
//
// CHOOSEPIXELLAYOUT decides whether velmora can draw on a visual: TrueColor
// of depth 24 or 32, 32 bits per pixel, with red, green and blue each one
// whole byte of the pixel. It gives the shifts that move the canvas's
// channels (0xAARRGGBB) to where the server wants them in the pixel word as
// it lies in memory (server byte order folded in), and the bits that must
// be set in every pixel (the alpha byte of a depth-32 visual: opaque).
// Returns 0, or -1 for any other visual.
//
// SOURCEINDEX maps a frame position to the canvas position that it shows:
// the canvas pixel under the centre of the frame pixel, so equal sizes map
// 1 : 1 and every result lies within 0 to SOURCESIZE - 1.
// FILLSCALEMAP writes SOURCEINDEX for D = 0 to DESTSIZE - 1 into MAP.
//
// COPYFRAME fills the FRAMEWIDTH x FRAMEHEIGHT frame (rows FRAMEPITCH words
// apart) from the CANVASWIDTH x CANVASHEIGHT canvas block, pixel (x, y)
// from canvas pixel (XMAP[x], YMAP[y]), converted by LAYOUT. It reads every
// canvas word with a relaxed atomic load, so it may run while the animation
// draws (the canvas's contract), and allocates nothing.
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
    int32_t REDSHIFT;
    int32_t GREENSHIFT;
    int32_t BLUESHIFT;
    uint32_t FILL;          // set in every pixel
    int32_t ISCANVASLAYOUT; // -1 when the channels already lie as in the canvas
};

int32_t CHOOSEPIXELLAYOUT(const VISUALFORMAT& FORMAT, PIXELLAYOUT& LAYOUT);

int32_t SOURCEINDEX(int32_t D, int32_t DESTSIZE, int32_t SOURCESIZE);
void FILLSCALEMAP(int32_t* MAP, int32_t DESTSIZE, int32_t SOURCESIZE);

void COPYFRAME(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, uint32_t* FRAME, int32_t FRAMEWIDTH,
               int32_t FRAMEHEIGHT, int32_t FRAMEPITCH, const int32_t* XMAP, const int32_t* YMAP,
               const PIXELLAYOUT& LAYOUT);
