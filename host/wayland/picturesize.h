// The size of an output's picture and of the buffers that show it, and
// whether it can be drawn at all, decided before anything is allocated.
//
// The picture is the output's mode, pixel for pixel, wherever the surface
// covers the whole output, so that it is velmora-render's for that size and
// no pixel of the output is left bare:
//   - a scale that divides the mode: the configure times the scale;
//   - an integer scale that does not (1280 at scale 3: a configure of 426,
//     rounded down): the buffer grows to the next multiple of the scale
//     (1281, one logical pixel more than configured, past the output's
//     edge), the picture in its top-left corner;
//   - a fractional scale, which reaches the client as the next integer (1.5
//     as 2: 853 x 2 = 1706 for a 1280 mode): with wp_viewporter, the scale
//     is taken as the mode over the configure, to the nearest 1/120, the
//     viewport's destination is the logical size that covers the mode at
//     that scale (854) and the buffer, of scale 1, has that size's pixels
//     (1281), the picture in its top-left corner, one buffer pixel to one
//     output pixel; without it, the configure times the integer scale,
//     which the compositor resamples.
// Where the compositor left the size to the client (a configure of 0), the
// mode, cut to a multiple of the scale; without a mode, the configure times
// the scale. A mode turned a quarter (a rotated output) is taken the
// configure's way up.
//
// Every product is taken in 64-bit arithmetic, so that a scale or a size
// from a hostile or broken compositor never wraps: a buffer whose
// shared-memory pool (WIDTH x HEIGHT x 4 bytes) would pass INT32_MAX bytes
// is refused as PICTURETOOLARGE, with its size for the message.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

constexpr int32_t PICTUREFITS = 0;
constexpr int32_t PICTURENONE = 1;      // nothing to draw yet: no size known
constexpr int32_t PICTURETOOLARGE = 2;  // no shared-memory buffer can hold it

// A fractional scale is taken to the nearest 1/FRACTIONSTEPS.
constexpr int64_t FRACTIONSTEPS = 120;

struct PICTURESIZE {
    int32_t VERDICT;
    int64_t WIDTH;  // the picture, in pixels
    int64_t HEIGHT;
    int64_t BUFFERWIDTH;  // the buffers, at least the picture's size
    int64_t BUFFERHEIGHT;
    int32_t BUFFERSCALE;  // the buffer's scale
    int32_t VIEWWIDTH;    // the viewport's destination; 0: no viewport
    int32_t VIEWHEIGHT;
};

PICTURESIZE FITPICTURESIZE(int32_t CONFIGUREDWIDTH, int32_t CONFIGUREDHEIGHT, int32_t SCALE, int32_t MODEWIDTH,
                           int32_t MODEHEIGHT, int32_t VIEWPORTER);
