// The size of an output's picture in buffer pixels, and whether it can be
// drawn at all, decided before anything is allocated.
//
// The picture is the configured surface size times the output's scale, or
// the output's mode where the compositor left the size to the client (a
// configure of 0); a size that the scale does not divide cannot be a
// buffer's, so it is cut to the scale. Every product is taken in 64-bit
// arithmetic, so that a scale or a size from a hostile or broken compositor
// never wraps: a picture whose shared-memory pool (WIDTH x HEIGHT x 4 bytes)
// would pass INT32_MAX bytes is refused as PICTURETOOLARGE, with its size
// for the message, and costs nothing.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

constexpr int32_t PICTUREFITS = 0;
constexpr int32_t PICTURENONE = 1;      // nothing to draw yet: no size known
constexpr int32_t PICTURETOOLARGE = 2;  // no shared-memory buffer can hold it

struct PICTURESIZE {
    int32_t VERDICT;
    int64_t WIDTH;  // buffer pixels
    int64_t HEIGHT;
};

PICTURESIZE FITPICTURESIZE(int32_t CONFIGUREDWIDTH, int32_t CONFIGUREDHEIGHT, int32_t SCALE, int32_t MODEWIDTH,
                           int32_t MODEHEIGHT);
