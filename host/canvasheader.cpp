/*
 * Describes a top-down, uncompressed 32-bit picture in the caller's record, working from the
 * screen size alone.
 */
#include "canvasheader.h"

namespace {

constexpr uint16_t ONEPLANE = 1;
constexpr uint16_t BITSPERPIXEL = 32;
constexpr uint32_t UNCOMPRESSED = 0;

}  // namespace

void FILLCANVASHEADER(CANVASHEADER& HEADER, uint32_t SCRWIDTH, uint32_t SCRHEIGHT) {
    HEADER.SIZE = CANVASHEADERV4SIZE;
    HEADER.WIDTH = static_cast<int32_t>(SCRWIDTH);
    // Negative: the rows lie top-down in memory.
    HEADER.HEIGHT = -static_cast<int32_t>(SCRHEIGHT);
    HEADER.PLANES = ONEPLANE;
    HEADER.BITCOUNT = BITSPERPIXEL;
    HEADER.COMPRESSION = UNCOMPRESSED;
    // Four bytes a pixel, so 1920 x 1080 gives 8294400; the unsigned product wraps modulo 2^32.
    HEADER.SIZEIMAGE = SCRWIDTH * SCRHEIGHT * 4u;
}
