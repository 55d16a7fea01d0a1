/*
 * Turns a visual's channel masks into a pixel layout, then copies canvas pixels through that
 * layout and two scale maps into a frame. The copy picks its conversion once per row, outside the
 * pixel loop: table lookup for 16-bit pixels, a plain OR when the channels already lie as in the
 * canvas, shifts otherwise. The maps need an entry for every frame column and row that is copied,
 * and the same maps lead back from a changed canvas range to the frame range that shows it.
 */
#include "framecopy.h"

#include <algorithm>
#include <atomic>

namespace {

// The bit position of a mask that covers exactly one whole byte, else -1.
int32_t BYTESHIFT(uint32_t MASK) {
    // 0x0000FF00 gives 8; a run that straddles two bytes, such as 0x0007F800, matches no step and
    // gives -1.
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

// atomic_ref wants a non-const object, hence the cast, but the word is never stored to. Relaxed
// order prevents a torn word yet orders nothing between words, so one copy may mix older and newer
// pixels.
inline uint32_t LOADWORD(const uint32_t* WORD) {
    return std::atomic_ref<uint32_t>(*const_cast<uint32_t*>(WORD)).load(std::memory_order_relaxed);
}

inline uint32_t CONVERT(uint32_t W, const PIXELLAYOUT& LAYOUT) {
    return (((W >> 16) & 0xFFu) << LAYOUT.REDSHIFT) | (((W >> 8) & 0xFFu) << LAYOUT.GREENSHIFT) |
           ((W & 0xFFu) << LAYOUT.BLUESHIFT) | LAYOUT.FILL;
}

// Shift, rounding and byte order are already in the tables, and the channels share no bits, so an
// OR joins them.
inline uint32_t CONVERT16(uint32_t W, const PIXELLAYOUT& LAYOUT) {
    return static_cast<uint32_t>(LAYOUT.REDBITS[(W >> 16) & 0xFFu] | LAYOUT.GREENBITS[(W >> 8) & 0xFFu] |
                                 LAYOUT.BLUEBITS[W & 0xFFu]);
}

// The lowest bit and the width of a mask that is one run of 1 to 8 bits
// within 16; -1 for any other mask.
int32_t RUNOF(uint32_t MASK, int32_t& WIDTH) {
    // Zero must go first: the search for the lowest set bit would find none. The upper bound keeps
    // the shifts below at 16 or less.
    if (MASK == 0 || MASK > 0xFFFFu) return -1;
    int32_t LOW = 0;
    while (((MASK >> LOW) & 1u) == 0) ++LOW;
    WIDTH = 0;
    while (((MASK >> (LOW + WIDTH)) & 1u) != 0) ++WIDTH;
    // 0x07E0 gives LOW 5 and WIDTH 6; 0x0F0F still has bits above its first run and is refused.
    if (WIDTH > 8 || (MASK >> (LOW + WIDTH)) != 0) return -1;
    return LOW;
}

// Each value of an 8-bit channel as the nearest of a WIDTH-bit channel's
// levels at bit LOW, in the byte order of the server.
void FILLCHANNEL(uint16_t* BITS, int32_t LOW, int32_t WIDTH, int32_t MSBFIRST) {
    const uint32_t TOP = (1u << WIDTH) - 1u;
    for (uint32_t V = 0; V < 256; ++V) {
        // 127 is half the divisor, which rounds to nearest. With WIDTH 5, V = 128 gives (3968 +
        // 127) / 255 = 16, and V = 255 gives the top level 31.
        const uint32_t LEVEL = (V * TOP + 127u) / 255u;
        uint32_t PIXEL = LEVEL << LOW;
        if (MSBFIRST != 0) PIXEL = ((PIXEL >> 8) | (PIXEL << 8)) & 0xFFFFu;
        BITS[V] = static_cast<uint16_t>(PIXEL);
    }
}

int32_t CHOOSE16(const VISUALFORMAT& FORMAT, PIXELLAYOUT& LAYOUT) {
    int32_t RW = 0, GW = 0, BW = 0;
    const int32_t R = RUNOF(FORMAT.REDMASK, RW);
    const int32_t G = RUNOF(FORMAT.GREENMASK, GW);
    const int32_t B = RUNOF(FORMAT.BLUEMASK, BW);
    if (R < 0 || G < 0 || B < 0) return -1;
    // Overlapping masks would let one channel's bits spill into another when CONVERT16 joins them.
    if ((FORMAT.REDMASK & FORMAT.GREENMASK) != 0 || (FORMAT.GREENMASK & FORMAT.BLUEMASK) != 0 ||
        (FORMAT.REDMASK & FORMAT.BLUEMASK) != 0) {
        return -1;
    }
    // Written only after every check has passed, so a refused visual leaves the caller's LAYOUT as
    // it was.
    LAYOUT = PIXELLAYOUT{};
    LAYOUT.BYTESPERPIXEL = 2;
    FILLCHANNEL(LAYOUT.REDBITS, R, RW, FORMAT.MSBFIRST);
    FILLCHANNEL(LAYOUT.GREENBITS, G, GW, FORMAT.MSBFIRST);
    FILLCHANNEL(LAYOUT.BLUEBITS, B, BW, FORMAT.MSBFIRST);
    return 0;
}

}  // namespace

int32_t CHOOSEPIXELLAYOUT(const VISUALFORMAT& FORMAT, PIXELLAYOUT& LAYOUT) {
    if (FORMAT.ISTRUECOLOR == 0) return -1;
    if ((FORMAT.DEPTH == 15 || FORMAT.DEPTH == 16) && FORMAT.BITSPERPIXEL == 16) return CHOOSE16(FORMAT, LAYOUT);
    if ((FORMAT.DEPTH != 24 && FORMAT.DEPTH != 32) || FORMAT.BITSPERPIXEL != 32) return -1;
    const int32_t R = BYTESHIFT(FORMAT.REDMASK);
    const int32_t G = BYTESHIFT(FORMAT.GREENMASK);
    const int32_t B = BYTESHIFT(FORMAT.BLUEMASK);
    // Whole-byte masks either coincide or share no bit, so comparing shifts is enough to rule out
    // overlap.
    if (R < 0 || G < 0 || B < 0 || R == G || G == B || R == B) return -1;
    // The one byte left over is alpha on a depth-32 visual: always opaque.
    uint32_t FILL = 0;
    if (FORMAT.DEPTH == 32) {
        // Masks 0xFF0000, 0xFF00 and 0xFF leave 0xFF000000. For a most-significant-first server it
        // is swapped to 0x000000FF, to agree with the shifts that INMEMORY gives.
        FILL = ~(FORMAT.REDMASK | FORMAT.GREENMASK | FORMAT.BLUEMASK);
        if (FORMAT.MSBFIRST != 0) FILL = SWAPBYTES(FILL);
    }
    LAYOUT = PIXELLAYOUT{};
    LAYOUT.BYTESPERPIXEL = 4;
    LAYOUT.REDSHIFT = INMEMORY(R, FORMAT.MSBFIRST);
    LAYOUT.GREENSHIFT = INMEMORY(G, FORMAT.MSBFIRST);
    LAYOUT.BLUESHIFT = INMEMORY(B, FORMAT.MSBFIRST);
    LAYOUT.FILL = FILL;
    // Judged on the shifts in memory, so a most-significant-first server with red at 8, green at
    // 16 and blue at 24 qualifies too.
    LAYOUT.ISCANVASLAYOUT = (LAYOUT.REDSHIFT == 16 && LAYOUT.GREENSHIFT == 8 && LAYOUT.BLUESHIFT == 0) ? -1 : 0;
    return 0;
}

int32_t SOURCEINDEX(int32_t D, int32_t DESTSIZE, int32_t SOURCESIZE) {
    // Doubling keeps the half-pixel centre in whole numbers: 4 canvas pixels shown in 2 give 1 and
    // 3. The product is taken in 64 bits because two large sizes would overflow 32.
    return static_cast<int32_t>((2 * static_cast<int64_t>(D) + 1) * SOURCESIZE / (2 * static_cast<int64_t>(DESTSIZE)));
}

void FILLSCALEMAP(int32_t* MAP, int32_t DESTSIZE, int32_t SOURCESIZE) {
    for (int32_t D = 0; D < DESTSIZE; ++D) MAP[D] = SOURCEINDEX(D, DESTSIZE, SOURCESIZE);
}

void COPYFRAME(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, uint32_t* FRAME, int32_t FRAMEWIDTH,
               int32_t FRAMEHEIGHT, int32_t FRAMEPITCH, const int32_t* XMAP, const int32_t* YMAP,
               const PIXELLAYOUT& LAYOUT) {
    // FRAMEPITCH counts words and the part copy wants bytes. LAYOUT must be a 4-byte one here.
    COPYFRAMEPART(CANVASBLOCK, CANVASWIDTH, reinterpret_cast<char*>(FRAME), FRAMEPITCH * 4, 0, 0, FRAMEWIDTH,
                  FRAMEHEIGHT, XMAP, YMAP, LAYOUT);
}

void COPYFRAMEPART(const uint32_t* CANVASBLOCK, int32_t CANVASWIDTH, char* FRAME, int32_t FRAMEROWBYTES,
                   int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, const int32_t* XMAP, const int32_t* YMAP,
                   const PIXELLAYOUT& LAYOUT) {
    for (int32_t Y = Y0; Y < Y1; ++Y) {
        const uint32_t* SOURCE = CANVASBLOCK + static_cast<int64_t>(YMAP[Y]) * CANVASWIDTH;
        char* ROW = FRAME + static_cast<int64_t>(Y) * FRAMEROWBYTES;
        if (LAYOUT.BYTESPERPIXEL == 2) {
            auto* TARGET = reinterpret_cast<uint16_t*>(ROW);
            for (int32_t X = X0; X < X1; ++X) {
                TARGET[X] = static_cast<uint16_t>(CONVERT16(LOADWORD(SOURCE + XMAP[X]), LAYOUT));
            }
        } else if (LAYOUT.ISCANVASLAYOUT != 0) {
            auto* TARGET = reinterpret_cast<uint32_t*>(ROW);
            // With a FILL of 0 the canvas's own top byte passes through, where CONVERT would drop
            // it.
            for (int32_t X = X0; X < X1; ++X) TARGET[X] = LOADWORD(SOURCE + XMAP[X]) | LAYOUT.FILL;
        } else {
            auto* TARGET = reinterpret_cast<uint32_t*>(ROW);
            for (int32_t X = X0; X < X1; ++X) TARGET[X] = CONVERT(LOADWORD(SOURCE + XMAP[X]), LAYOUT);
        }
    }
}

void DESTSPAN(const int32_t* MAP, int32_t DESTSIZE, int32_t S0, int32_t S1, int32_t& D0, int32_t& D1) {
    // The binary search relies on MAP never decreasing, which SOURCEINDEX ensures. For MAP {1, 3},
    // the range [2, 4) gives [1, 2), while [2, 3) gives an empty span because no frame pixel shows
    // column 2.
    D0 = static_cast<int32_t>(std::lower_bound(MAP, MAP + DESTSIZE, S0) - MAP);
    D1 = static_cast<int32_t>(std::lower_bound(MAP, MAP + DESTSIZE, S1) - MAP);
}
