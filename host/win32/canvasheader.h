// The description of the canvas that the platform reads when it copies the
// desktop into the canvas and the canvas onto the window: the leading
// fields of the platform's 108-byte BITMAPV4HEADER, in its order and widths.
//
// FILLCANVASHEADER writes header size 108, the width, the negative height
// (the first row in memory is the top row of the picture, as in the
// canvas), 1 plane, 32 bits per pixel, no compression (BI_RGB, 0) and the
// image size width x height x 4 in unsigned 32-bit arithmetic.
//
// Portable: the host copies the record over the start of its BITMAPV4HEADER,
// whose fields it checks at compile time to lie where these do; the rest of
// that header keeps its zeros from construction.
#pragma once
#include <cstdint>

struct CANVASHEADER {
    uint32_t BV4SIZE;
    int32_t BV4WIDTH;
    int32_t BV4HEIGHT;
    uint16_t BV4PLANES;
    uint16_t BV4BITCOUNT;
    uint32_t BV4V4COMPRESSION;
    uint32_t BV4SIZEIMAGE;
};

constexpr uint32_t CANVASHEADERV4SIZE = 108;

void FILLCANVASHEADER(CANVASHEADER& HEADER, uint32_t SCRWIDTH, uint32_t SCRHEIGHT);
