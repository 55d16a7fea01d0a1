#include "picturesize.h"

namespace {

int64_t ROUNDUP(int64_t VALUE, int64_t STEP) { return (VALUE + STEP - 1) / STEP * STEP; }
int64_t CEILING(int64_t VALUE, int64_t DIVISOR) { return (VALUE + DIVISOR - 1) / DIVISOR; }

// Each side is checked first (the other is at least 1), so that the
// product of two sides below 2^29 cannot wrap.
PICTURESIZE JUDGED(PICTURESIZE SIZE) {
    constexpr int64_t LARGESTWORDS = INT32_MAX / 4;
    if (SIZE.WIDTH <= 0 || SIZE.HEIGHT <= 0) return PICTURESIZE{PICTURENONE, 0, 0, 0, 0, 1, 0, 0};
    if (SIZE.BUFFERWIDTH > LARGESTWORDS || SIZE.BUFFERHEIGHT > LARGESTWORDS ||
        SIZE.BUFFERWIDTH * SIZE.BUFFERHEIGHT > LARGESTWORDS) {
        SIZE.VERDICT = PICTURETOOLARGE;
    }
    return SIZE;
}

PICTURESIZE WHOLE(int64_t WIDTH, int64_t HEIGHT, int64_t SCALE) {
    return JUDGED(PICTURESIZE{PICTUREFITS, WIDTH, HEIGHT, WIDTH, HEIGHT, static_cast<int32_t>(SCALE), 0, 0});
}

}  // namespace

PICTURESIZE FITPICTURESIZE(int32_t CONFIGUREDWIDTH, int32_t CONFIGUREDHEIGHT, int32_t SCALE, int32_t MODEWIDTH,
                           int32_t MODEHEIGHT, int32_t VIEWPORTER) {
    const int64_t FACTOR = SCALE > 0 ? SCALE : 1;
    const int64_t CW = CONFIGUREDWIDTH, CH = CONFIGUREDHEIGHT;
    const bool CONFIGURED = CW > 0 && CH > 0;
    const bool MODE = MODEWIDTH > 0 && MODEHEIGHT > 0;
    if (!CONFIGURED) return WHOLE(MODEWIDTH - MODEWIDTH % FACTOR, MODEHEIGHT - MODEHEIGHT % FACTOR, FACTOR);
    const int64_t SW = CW * FACTOR, SH = CH * FACTOR;
    if (!MODE) return WHOLE(SW, SH, FACTOR);
    const bool TURNED = (CW > CH) != (MODEWIDTH > MODEHEIGHT) && CW != CH && MODEWIDTH != MODEHEIGHT;
    const int64_t MW = TURNED ? MODEHEIGHT : MODEWIDTH, MH = TURNED ? MODEWIDTH : MODEHEIGHT;

    // The integer scale covers the mode to within a pixel short of a
    // logical one: the mode, in a buffer of the next multiple.
    const bool SHORTW = SW <= MW && MW - SW < FACTOR, SHORTH = SH <= MH && MH - SH < FACTOR;
    if (SHORTW && SHORTH) {
        return JUDGED(PICTURESIZE{PICTUREFITS, MW, MH, ROUNDUP(MW, FACTOR), ROUNDUP(MH, FACTOR),
                                  static_cast<int32_t>(FACTOR), 0, 0});
    }
    // Larger than the mode: a fractional scale, sent as the next integer.
    if (VIEWPORTER != 0 && SW > MW && SH > MH && CW < MW && CH < MH) {
        const int64_t STEPS = (MW * FRACTIONSTEPS + CW / 2) / CW;  // the scale in 1/FRACTIONSTEPS
        const int64_t VW = CEILING(MW * FRACTIONSTEPS, STEPS), VH = CEILING(MH * FRACTIONSTEPS, STEPS);
        const int64_t BW = CEILING(VW * STEPS, FRACTIONSTEPS), BH = CEILING(VH * STEPS, FRACTIONSTEPS);
        if (VW > INT32_MAX || VH > INT32_MAX) return WHOLE(SW, SH, FACTOR);
        return JUDGED(PICTURESIZE{PICTUREFITS, MW, MH, BW, BH, 1, static_cast<int32_t>(VW), static_cast<int32_t>(VH)});
    }
    return WHOLE(SW, SH, FACTOR);
}
