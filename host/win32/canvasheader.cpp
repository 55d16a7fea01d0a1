/*
 * Turns a screen size into the header fields, overwriting each one in the caller's record and
 * keeping no state.
 */
#include "canvasheader.h"

namespace {

constexpr uint16_t ONEPLANE = 1;
constexpr uint16_t BITSPERPIXEL = 32;
constexpr uint32_t UNCOMPRESSED = 0;

}  // namespace

void FILLCANVASHEADER(CANVASHEADER& HEADER, uint32_t SCRWIDTH, uint32_t SCRHEIGHT) {
    // The size of the platform's whole header, not of this shorter 24-byte record.
    HEADER.BV4SIZE = CANVASHEADERV4SIZE;
    HEADER.BV4WIDTH = static_cast<int32_t>(SCRWIDTH);
    // Negative: the rows lie top-down in memory.
    HEADER.BV4HEIGHT = -static_cast<int32_t>(SCRHEIGHT);
    HEADER.BV4PLANES = ONEPLANE;
    HEADER.BV4BITCOUNT = BITSPERPIXEL;
    HEADER.BV4V4COMPRESSION = UNCOMPRESSED;
    HEADER.BV4SIZEIMAGE = SCRWIDTH * SCRHEIGHT * 4u;
}
