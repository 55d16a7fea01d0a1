// The canvas's words as a browser's image data takes them: for every pixel
// of a rectangle, the word 0xAARRGGBB of the canvas becomes the bytes red,
// green, blue and 255 (an opaque picture, whatever its top byte), in the
// same place of a block of the canvas's size that an ImageData views.
//
// COPYRGBA(SOURCE, TARGET, WIDTH, RECT): the rows of RECT, for a canvas
// WIDTH words wide. In WebAssembly four pixels at a time with SIMD128, the
// rest one by one; plain C++ elsewhere. Portable.
#pragma once
#include <cstdint>

#include "dirtytiles.h"

void COPYRGBA(const uint32_t* SOURCE, uint32_t* TARGET, int32_t WIDTH, const DIRTYRECT& RECT);
