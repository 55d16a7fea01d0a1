// The 32-bit top-down BMP file of a canvas.
//
// The file is BMPHEADERBYTES of header followed by the canvas block itself,
// byte for byte: a BITMAPFILEHEADER and a BITMAPINFOHEADER with a negative
// height (rows top-down), 32 bits per pixel, no compression. The canvas
// layout (rows exactly width x 4 bytes apart, blue, green, red, top byte) is
// already the pixel array of such a file, so nothing is converted.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t BMPHEADERBYTES = 54;

// Fills HEADER for a WIDTH x HEIGHT canvas. Returns 0, or -1 when the size
// is not positive or the file would not fit the format's 32-bit file size.
int32_t MAKEBMPHEADER(int32_t WIDTH, int32_t HEIGHT, unsigned char (&HEADER)[BMPHEADERBYTES]);

// Bytes of the pixel array that follows the header: WIDTH x HEIGHT x 4.
uint64_t BMPPIXELBYTES(int32_t WIDTH, int32_t HEIGHT);
