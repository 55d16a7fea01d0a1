#include "framecopy.h"

#include <atomic>

namespace {

// The bit position of a mask that covers exactly one whole byte, else -1.
int32_t BYTESHIFT(uint32_t MASK) {
    for (int32_t SHIFT = 0; SHIFT <= 24; SHIFT += 8) {
        if (MASK == (0xFFu << SHIFT)) return SHIFT;
    }
    return -1;
}

// A byte at bit SHIFT of the server's pixel value lies, once the pixel is
// stored most significant byte first, at bit 24 - SHIFT of the word that a
// little-endian client writes.
int32_t INMEMORY(int32_t SHIFT, int32_t MSBFIRST) { return MSBFIRST != 0 ? 24 - SHIFT : SHIFT; }

uint32_t SWAPBYTES(uint32_t W) {
    return (W >> 24) | ((W >> 8) & 0xFF00u) | ((W << 8) & 0xFF0000u) | (W << 24);
}

inline uint32_t LOADWORD(const uint32_t* WORD) {
    return std::atomic_ref<uint32_t>(*const_cast<uint32_t*>(WORD)).load(std::memory_order_relaxed);
}

inline uint32_t CONVERT(uint32_t W, const PIXELLAYOUT& LAYOUT) {
    return (((W >> 16) & 0xFFu) << LAYOUT.REDSHIFT) | (((W >> 8) & 0xFFu) << LAYOUT.GREENSHIFT) |
           ((W & 0xFFu) << LAYOUT.BLUESHIFT) | LAYOUT.FILL;
}

}  // namespace

int32_t CHOOSEPIXELLAYOUT(const VISUALFORMAT& FORMAT, PIXELLAYOUT& LAYOUT) {
    if (FORMAT.ISTRUECOLOR == 0 || (FORMAT.DEPTH != 24 && FORMAT.DEPTH != 32) || FORMAT.BITSPERPIXEL != 32) {
        return -1;
    }
    const int32_t R = BYTESHIFT(FORMAT.REDMASK);
    const int32_t G = BYTESHIFT(FORMAT.GREENMASK);
    const int32_t B = BYTESHIFT(FORMAT.BLUEMASK);
    if (R < 0 || G < 0 || B < 0 || R == G || G == B || R == B) return -1;
    // The one byte left over is alpha on a depth-32 visual: always opaque.
    uint32_t FILL = 0;
    if (FORMAT.DEPTH == 32) {
        FILL = ~(FORMAT.REDMASK | FORMAT.GREENMASK | FORMAT.BLUEMASK);
        if (FORMAT.MSBFIRST != 0) FILL = SWAPBYTES(FILL);
    }
    LAYOUT.REDSHIFT = INMEMORY(R, FORMAT.MSBFIRST);
    LAYOUT.GREENSHIFT = INMEMORY(G, FORMAT.MSBFIRST);
    LAYOUT.BLUESHIFT = INMEMORY(B, FORMAT.MSBFIRST);
    LAYOUT.FILL = FILL;
    LAYOUT.ISCANVASLAYOUT = (LAYOUT.REDSHIFT == 16 && LAYOUT.GREENSHIFT == 8 && LAYOUT.BLUESHIFT == 0) ? -1 : 0;
    return 0;
}

int32_t SOURCEINDEX(int32_t D, int32_t DESTSIZE, int32_t SOURCESIZE) {
    return static_cast<int32_t>((2 * static_cast<int64_t>(D) + 1) * SOURCESIZE / (2 * static_cast<int64_t>(DESTSIZE)));
}

void FILLSCALEMAP(int32_t* MAP, int32_t DESTSIZE, int32_t SOURCESIZE) {
    for (int32_t D = 0; D < DESTSIZE; ++D) MAP[D] = SOURCEINDEX(D, DESTSIZE, SOURCESIZE);
}

void COPYFRAME(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, uint32_t* FRAME, int32_t FRAMEWIDTH,
               int32_t FRAMEHEIGHT, int32_t FRAMEPITCH, const int32_t* XMAP, const int32_t* YMAP,
               const PIXELLAYOUT& LAYOUT) {
    for (int32_t Y = 0; Y < FRAMEHEIGHT; ++Y) {
        const uint32_t* SOURCE = CANVASBLOCK + static_cast<int64_t>(YMAP[Y]) * CANVASWIDTH;
        uint32_t* TARGET = FRAME + static_cast<int64_t>(Y) * FRAMEPITCH;
        if (LAYOUT.ISCANVASLAYOUT != 0) {
            for (int32_t X = 0; X < FRAMEWIDTH; ++X) TARGET[X] = LOADWORD(SOURCE + XMAP[X]) | LAYOUT.FILL;
        } else {
            for (int32_t X = 0; X < FRAMEWIDTH; ++X) TARGET[X] = CONVERT(LOADWORD(SOURCE + XMAP[X]), LAYOUT);
        }
    }
}
