/*
 * Lays out the fixed header that goes before a canvas's pixels in a BMP file, storing numbers low
 * byte first whatever the machine's own order. The size is computed in 64 bits and refused before
 * HEADER is touched, so a failed call leaves the caller's array unchanged.
 */
#include "bmpheader.h"

namespace {

void PUTWORD16(unsigned char* AT, uint32_t V) {
    AT[0] = static_cast<unsigned char>(V);
    AT[1] = static_cast<unsigned char>(V >> 8);
}

void PUTWORD32(unsigned char* AT, uint32_t V) {
    PUTWORD16(AT, V);
    PUTWORD16(AT + 2, V >> 16);
}

}  // namespace

uint64_t BMPPIXELBYTES(int32_t WIDTH, int32_t HEIGHT) {
    if (WIDTH <= 0 || HEIGHT <= 0) return 0;
    return static_cast<uint64_t>(WIDTH) * static_cast<uint64_t>(HEIGHT) * 4u;
}

int32_t MAKEBMPHEADER(int32_t WIDTH, int32_t HEIGHT, unsigned char (&HEADER)[BMPHEADERBYTES]) {
    if (WIDTH <= 0 || HEIGHT <= 0) return -1;
    const uint64_t PIXELBYTES = BMPPIXELBYTES(WIDTH, HEIGHT);
    const uint64_t FILEBYTES = PIXELBYTES + BMPHEADERBYTES;
    // The largest area accepted is 1073741810 pixels: times 4 plus 54 gives 4294967294. One pixel
    // more gives 4294967298, which 32 bits cannot hold.
    if (FILEBYTES > UINT32_MAX) return -1;

    for (unsigned char& BYTE : HEADER) BYTE = 0;
    // BITMAPFILEHEADER
    HEADER[0] = 'B';
    HEADER[1] = 'M';
    PUTWORD32(HEADER + 2, static_cast<uint32_t>(FILEBYTES));
    PUTWORD32(HEADER + 10, BMPHEADERBYTES);  // offset of the pixel array
    // BITMAPINFOHEADER
    PUTWORD32(HEADER + 14, 40);
    PUTWORD32(HEADER + 18, static_cast<uint32_t>(WIDTH));
    // A HEIGHT of 2 is stored as FE FF FF FF.
    PUTWORD32(HEADER + 22, static_cast<uint32_t>(-HEIGHT));  // negative: top-down
    PUTWORD16(HEADER + 26, 1);                               // planes
    PUTWORD16(HEADER + 28, 32);                              // bits per pixel
    PUTWORD32(HEADER + 30, 0);                               // BI_RGB
    PUTWORD32(HEADER + 34, static_cast<uint32_t>(PIXELBYTES));
    PUTWORD32(HEADER + 38, 2835);  // 72 dots per inch, in dots per metre
    PUTWORD32(HEADER + 42, 2835);
    return 0;
}
