/*
 * Checks the path from canvas to X frame in its separate stages. CHOOSEPIXELLAYOUT accepts or
 * refuses a visual, and the layout it fills in then drives the copy functions, which are tried on
 * single pixels and on a small scaled picture. The scale maps made by FILLSCALEMAP tell the copy
 * which canvas column and row a frame pixel takes; SOURCEINDEX is tested for the rule behind them
 * and DESTSPAN for the way back from canvas to frame.
 */
#include "framecopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t YES = -1;
constexpr int32_t NO = 0;

struct LAYOUTCASE {
    const char* NAME;
    VISUALFORMAT FORMAT;
    // 0 when the visual is accepted, -1 when it is refused; the pixel values of a refused case are
    // not looked at.
    int32_t CHOSEN;
    uint32_t WHITEPIXEL;   // the canvas's white as the frame holds it
    uint32_t SAMPLEPIXEL;  // the canvas colour 0xFF123456 as the frame holds it
};

// Sends one word through the real copy. Both maps hold a single 0, so the one frame pixel takes
// the one canvas pixel and just the conversion is left to see.
uint32_t CONVERTONE(uint32_t WORD, const PIXELLAYOUT& LAYOUT) {
    uint32_t CANVAS[1] = {WORD};
    uint32_t FRAME[1] = {0};
    const int32_t ZERO[1] = {0};
    COPYFRAME(CANVAS, 1, FRAME, 1, 1, 1, ZERO, ZERO, LAYOUT);
    return FRAME[0];
}

TEST(FrameCopy, VisualsThatVelmoraDrawsOnAndTheirPixels) {
    // FORMAT lists TrueColor or not, depth, bits per pixel, the red, green and blue masks, and MSB
    // first or not. For BGR, 0x12 goes to the lowest byte and 0x56 to the third, giving
    // 0x00563412; for RGB sent MSB first, 0x00123456 is byte-swapped to 0x56341200.
    const LAYOUTCASE CASES[] = {
        {"TrueColor 24, RGB, LSB first", {YES, 24, 32, 0xFF0000, 0xFF00, 0xFF, NO}, 0, 0xFFFFFFFF, 0xFF123456},
        {"TrueColor 32 (ARGB): opaque alpha", {YES, 32, 32, 0xFF0000, 0xFF00, 0xFF, NO}, 0, 0xFFFFFFFF, 0xFF123456},
        {"TrueColor 24, BGR", {YES, 24, 32, 0xFF, 0xFF00, 0xFF0000, NO}, 0, 0x00FFFFFF, 0x00563412},
        {"TrueColor 24, RGB, MSB first", {YES, 24, 32, 0xFF0000, 0xFF00, 0xFF, YES}, 0, 0xFFFFFF00, 0x56341200},
        {"TrueColor 32, RGB, MSB first", {YES, 32, 32, 0xFF0000, 0xFF00, 0xFF, YES}, 0, 0xFFFFFFFF, 0x563412FF},
        {"TrueColor 32, RGBA", {YES, 32, 32, 0xFF000000, 0xFF0000, 0xFF00, NO}, 0, 0xFFFFFFFF, 0x123456FF},
        {"PseudoColor 8", {NO, 8, 8, 0, 0, 0, NO}, -1, 0, 0},
        {"DirectColor 24", {NO, 24, 32, 0xFF0000, 0xFF00, 0xFF, NO}, -1, 0, 0},
        {"TrueColor 24 packed in 24 bits", {YES, 24, 24, 0xFF0000, 0xFF00, 0xFF, NO}, -1, 0, 0},
        {"TrueColor 30 (10 bits a channel)", {YES, 30, 32, 0x3FF00000, 0xFFC00, 0x3FF, NO}, -1, 0, 0},
        {"TrueColor 24 with two channels in one byte", {YES, 24, 32, 0xFF0000, 0xFF0000, 0xFF, NO}, -1, 0, 0},
    };
    for (const LAYOUTCASE& CASE : CASES) {
        PIXELLAYOUT LAYOUT{};
        // ASSERT rather than EXPECT, because the conversions below need a layout that was really
        // filled in.
        ASSERT_EQ(CHOOSEPIXELLAYOUT(CASE.FORMAT, LAYOUT), CASE.CHOSEN) << CASE.NAME;
        if (CASE.CHOSEN != 0) continue;
        EXPECT_EQ(CONVERTONE(0xFFFFFFFFu, LAYOUT), CASE.WHITEPIXEL) << CASE.NAME;
        EXPECT_EQ(CONVERTONE(0xFF123456u, LAYOUT), CASE.SAMPLEPIXEL) << CASE.NAME;
        // The canvas's top byte never reaches a depth-24 frame.
        if (CASE.FORMAT.DEPTH == 24 && LAYOUT.ISCANVASLAYOUT == 0) {
            // The sample with its top byte cleared must give the same pixel as with 0xFF there,
            // 0x00563412 for BGR.
            EXPECT_EQ(CONVERTONE(0x00123456u, LAYOUT), CASE.SAMPLEPIXEL) << CASE.NAME;
        }
        // A depth-32 frame is opaque whatever the canvas's top byte holds.
        if (CASE.FORMAT.DEPTH == 32) {
            // ARGB must turn 0x00123456 into 0xFF123456, so the alpha bits are set by the
            // conversion and not carried over from the canvas.
            EXPECT_EQ(CONVERTONE(0x00123456u, LAYOUT), CASE.SAMPLEPIXEL) << CASE.NAME;
        }
    }
}

uint16_t CONVERTONE16(uint32_t WORD, const PIXELLAYOUT& LAYOUT) {
    uint32_t CANVAS[1] = {WORD};
    uint16_t FRAME[1] = {0};
    const int32_t ZERO[1] = {0};
    // COPYFRAMEPART takes the frame as bytes, so the row length is 2, the size of one 16-bit
    // pixel.
    COPYFRAMEPART(CANVAS, 1, reinterpret_cast<char*>(FRAME), 2, 0, 0, 1, 1, ZERO, ZERO, LAYOUT);
    return FRAME[0];
}

struct LAYOUT16CASE {
    const char* NAME;
    VISUALFORMAT FORMAT;
    int32_t CHOSEN;
    uint16_t WHITEPIXEL;
    uint16_t SAMPLEPIXEL;  // 0xFF123456 rounded to the visual's levels
    uint16_t HALFPIXEL;    // 0xFF808080: half way, rounded up
};

// 0x12, 0x34, 0x56 in 5, 6 and 5 bits: 18 x 31 / 255 = 2.19 gives 2,
// 52 x 63 / 255 = 12.85 gives 13, 86 x 31 / 255 = 10.45 gives 10; 128 gives
// 16 of 31 and 32 of 63.
TEST(FrameCopy, SixteenBitVisualsTakeThePictureRoundedToTheirLevels) {
    // The refused masks fail for different reasons: 0xF801 has a gap between its bits, and 0xFC00
    // shares bit 0x400 with 0x7E0. In 555 green has 31 levels, so 52 x 31 / 255 = 6.32 gives 6
    // where 565 gives 13.
    const LAYOUT16CASE CASES[] = {
        {"TrueColor 16 (565)", {YES, 16, 16, 0xF800, 0x7E0, 0x1F, NO}, 0, 0xFFFF, (2 << 11) | (13 << 5) | 10,
         (16 << 11) | (32 << 5) | 16},
        {"TrueColor 16 (565), MSB first", {YES, 16, 16, 0xF800, 0x7E0, 0x1F, YES}, 0, 0xFFFF,
         0xAA11 /* 0x11AA swapped */, 0x1084 /* 0x8410 swapped */},
        {"TrueColor 15 (555)", {YES, 15, 16, 0x7C00, 0x3E0, 0x1F, NO}, 0, 0x7FFF, (2 << 10) | (6 << 5) | 10,
         (16 << 10) | (16 << 5) | 16},
        {"TrueColor 16, BGR", {YES, 16, 16, 0x1F, 0x7E0, 0xF800, NO}, 0, 0xFFFF, (10 << 11) | (13 << 5) | 2,
         (16 << 11) | (32 << 5) | 16},
        {"TrueColor 16 in 32 bits a pixel", {YES, 16, 32, 0xF800, 0x7E0, 0x1F, NO}, -1, 0, 0, 0},
        {"TrueColor 16, a mask with a gap", {YES, 16, 16, 0xF801, 0x7E0, 0x1E, NO}, -1, 0, 0, 0},
        {"TrueColor 16, overlapping masks", {YES, 16, 16, 0xFC00, 0x7E0, 0x1F, NO}, -1, 0, 0, 0},
        {"StaticColor 16", {NO, 16, 16, 0xF800, 0x7E0, 0x1F, NO}, -1, 0, 0, 0},
    };
    for (const LAYOUT16CASE& CASE : CASES) {
        PIXELLAYOUT LAYOUT{};
        ASSERT_EQ(CHOOSEPIXELLAYOUT(CASE.FORMAT, LAYOUT), CASE.CHOSEN) << CASE.NAME;
        if (CASE.CHOSEN != 0) continue;
        EXPECT_EQ(LAYOUT.BYTESPERPIXEL, 2) << CASE.NAME;
        EXPECT_EQ(CONVERTONE16(0xFFFFFFFFu, LAYOUT), CASE.WHITEPIXEL) << CASE.NAME;
        EXPECT_EQ(CONVERTONE16(0xFF123456u, LAYOUT), CASE.SAMPLEPIXEL) << CASE.NAME;
        EXPECT_EQ(CONVERTONE16(0xFF808080u, LAYOUT), CASE.HALFPIXEL) << CASE.NAME;
        // Black must come out as 0 although its canvas word has 0xFF on top: no alpha may leak
        // into a 16-bit pixel.
        EXPECT_EQ(CONVERTONE16(0xFF000000u, LAYOUT), 0) << CASE.NAME;
    }
}

TEST(FrameCopy, DestSpanFindsWhereACanvasPartShows) {
    int32_t MAP[8];
    FILLSCALEMAP(MAP, 8, 4);  // doubled: 0 0 1 1 2 2 3 3
    int32_t D0 = 0, D1 = 0;
    // Both spans are half open: canvas columns 1 and 2 show in frame columns 2 to 5, so D1 is 6.
    DESTSPAN(MAP, 8, 1, 3, D0, D1);
    EXPECT_EQ(D0, 2);
    EXPECT_EQ(D1, 6);
    DESTSPAN(MAP, 8, 0, 4, D0, D1);
    EXPECT_EQ(D0, 0);
    EXPECT_EQ(D1, 8);
    FILLSCALEMAP(MAP, 2, 8);  // halved: 2 6
    // The frame shows canvas columns 2 and 6. The part from 3 up to 6 leaves out both, so the span
    // must be empty.
    DESTSPAN(MAP, 2, 3, 6, D0, D1);
    EXPECT_EQ(D1 - D0, 0) << "a part that no frame pixel shows";
    DESTSPAN(MAP, 2, 0, 3, D0, D1);
    EXPECT_EQ(D0, 0);
    EXPECT_EQ(D1, 1);
}

TEST(FrameCopy, ScaleMapEqualSizesIsTheIdentity) {
    for (const int32_t SIZE : {1, 2, 3, 7, 1024, 1920}) {
        // The arguments are the frame position, the frame size and the canvas size.
        for (int32_t D = 0; D < SIZE; ++D) ASSERT_EQ(SOURCEINDEX(D, SIZE, SIZE), D) << SIZE;
    }
}

TEST(FrameCopy, ScaleMapStaysOnTheCanvasAndNeverRunsBackwards) {
    // With 32767 on both sides, (2D + 1) x SOURCE reaches 65533 x 32767 = 2147319811, just within
    // a signed 32-bit integer.
    const int32_t SIZES[] = {1, 2, 3, 5, 150, 200, 768, 1080, 1920, 32767};
    for (const int32_t DEST : SIZES) {
        for (const int32_t SOURCE : SIZES) {
            int32_t PREVIOUS = 0;
            for (int32_t D = 0; D < DEST; ++D) {
                const int32_t S = SOURCEINDEX(D, DEST, SOURCE);
                // PREVIOUS starts at 0, so the first round also rules out a negative index.
                ASSERT_GE(S, PREVIOUS) << DEST << " from " << SOURCE << " at " << D;
                ASSERT_LT(S, SOURCE) << DEST << " from " << SOURCE << " at " << D;
                PREVIOUS = S;
            }
            // The two edges of the window show the two edges of the canvas
            // as nearly as the ratio allows.
            EXPECT_LE(SOURCEINDEX(0, DEST, SOURCE), SOURCE / (2 * DEST)) << DEST << " from " << SOURCE;
            // One frame pixel for 5 canvas pixels meets both bounds at once: at most 5 / 2 = 2 and
            // at least 5 - 1 - 2 = 2, the middle pixel.
            EXPECT_GE(SOURCEINDEX(DEST - 1, DEST, SOURCE), SOURCE - 1 - SOURCE / (2 * DEST)) << DEST << " from " << SOURCE;
        }
    }
}

TEST(FrameCopy, DoublingRepeatsEveryPixelTwiceAndHalvingTakesEveryOther) {
    for (int32_t D = 0; D < 640; ++D) EXPECT_EQ(SOURCEINDEX(D, 640, 320), D / 2) << D;
    // A frame pixel takes the canvas pixel under its centre, (2D + 1) x SOURCE / (2 x DEST)
    // rounded down; at half size that is 2D + 1, the odd columns.
    for (int32_t D = 0; D < 160; ++D) EXPECT_EQ(SOURCEINDEX(D, 160, 320), 2 * D + 1) << D;
}

TEST(FrameCopy, CopiesEveryPixelScaledIntoAPaddedFrame) {
    // A 4 x 3 canvas whose pixels name their position, shown on a 6 x 2
    // frame whose rows are 8 words apart: the padding stays untouched.
    constexpr int32_t CW = 4, CH = 3, FW = 6, FH = 2, PITCH = 8;
    std::vector<uint32_t> CANVAS(CW * CH);
    for (int32_t Y = 0; Y < CH; ++Y) {
        // Row 2, column 3 holds 0xFF000203, so a wrong pixel in the frame tells where it was taken
        // from.
        for (int32_t X = 0; X < CW; ++X) CANVAS[Y * CW + X] = 0xFF000000u | static_cast<uint32_t>(Y << 8 | X);
    }
    // The filler has a top byte of 0xDE, which no canvas pixel has, so a stray write into the
    // padding shows.
    std::vector<uint32_t> FRAME(PITCH * FH, 0xDEADBEEFu);
    int32_t XMAP[FW], YMAP[FH];
    FILLSCALEMAP(XMAP, FW, CW);
    FILLSCALEMAP(YMAP, FH, CH);
    PIXELLAYOUT LAYOUT{};
    ASSERT_EQ(CHOOSEPIXELLAYOUT({YES, 24, 32, 0xFF0000, 0xFF00, 0xFF, NO}, LAYOUT), 0);
    COPYFRAME(CANVAS.data(), CW, FRAME.data(), FW, FH, PITCH, XMAP, YMAP, LAYOUT);
    // Columns follow (2D + 1) x 4 / 12: D = 1 gives 1 and D = 4 gives 3. Rows follow (2D + 1) x 3
    // / 4, giving 0 and 2, so canvas row 1 is not shown.
    const int32_t EXPECTEDX[FW] = {0, 1, 1, 2, 3, 3};
    const int32_t EXPECTEDY[FH] = {0, 2};
    for (int32_t Y = 0; Y < FH; ++Y) {
        for (int32_t X = 0; X < FW; ++X) {
            EXPECT_EQ(FRAME[Y * PITCH + X], 0xFF000000u | static_cast<uint32_t>(EXPECTEDY[Y] << 8 | EXPECTEDX[X]))
                << X << "," << Y;
        }
        for (int32_t X = FW; X < PITCH; ++X) EXPECT_EQ(FRAME[Y * PITCH + X], 0xDEADBEEFu) << X << "," << Y;
    }
}

}  // namespace
