#include "picturesize.h"

PICTURESIZE FITPICTURESIZE(int32_t CONFIGUREDWIDTH, int32_t CONFIGUREDHEIGHT, int32_t SCALE, int32_t MODEWIDTH,
                           int32_t MODEHEIGHT) {
    const int64_t FACTOR = SCALE > 0 ? SCALE : 1;
    int64_t WIDTH = static_cast<int64_t>(CONFIGUREDWIDTH) * FACTOR;
    int64_t HEIGHT = static_cast<int64_t>(CONFIGUREDHEIGHT) * FACTOR;
    if (CONFIGUREDWIDTH <= 0 || CONFIGUREDHEIGHT <= 0) {
        WIDTH = MODEWIDTH;
        HEIGHT = MODEHEIGHT;
    }
    WIDTH -= WIDTH % FACTOR;
    HEIGHT -= HEIGHT % FACTOR;
    if (WIDTH <= 0 || HEIGHT <= 0) return PICTURESIZE{PICTURENONE, 0, 0};
    // Each side is checked first (the other is at least 1), so that the
    // product of two sides below 2^29 cannot wrap.
    constexpr int64_t LARGESTWORDS = INT32_MAX / 4;
    if (WIDTH > LARGESTWORDS || HEIGHT > LARGESTWORDS || WIDTH * HEIGHT > LARGESTWORDS) {
        return PICTURESIZE{PICTURETOOLARGE, WIDTH, HEIGHT};
    }
    return PICTURESIZE{PICTUREFITS, WIDTH, HEIGHT};
}
