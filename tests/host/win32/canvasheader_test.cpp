// The bitmap header that describes the canvas to the platform: the size,
// top-down rows (negative height), 32-bit uncompressed pixels and the image
// size, for an ordinary screen and an odd one; and the layout of the
// platform's header that the host copies it into.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

#include "canvasheader.h"

namespace {

struct HEADERCASE {
    uint32_t SCRWIDTH;
    uint32_t SCRHEIGHT;
    uint32_t SIZEIMAGE;
};

void PrintTo(const HEADERCASE& CASE, std::ostream* OUT) { *OUT << CASE.SCRWIDTH << "x" << CASE.SCRHEIGHT; }

class CanvasHeader : public ::testing::TestWithParam<HEADERCASE> {};

TEST_P(CanvasHeader, DescribesTopDownThirtyTwoBitRows) {
    const HEADERCASE& CASE = GetParam();
    CANVASHEADER HEADER{};
    FILLCANVASHEADER(HEADER, CASE.SCRWIDTH, CASE.SCRHEIGHT);
    EXPECT_EQ(HEADER.BV4SIZE, 108u);
    EXPECT_EQ(HEADER.BV4WIDTH, static_cast<int32_t>(CASE.SCRWIDTH));
    EXPECT_EQ(HEADER.BV4HEIGHT, -static_cast<int32_t>(CASE.SCRHEIGHT));
    EXPECT_EQ(HEADER.BV4PLANES, 1);
    EXPECT_EQ(HEADER.BV4BITCOUNT, 32);
    EXPECT_EQ(HEADER.BV4V4COMPRESSION, 0u);
    EXPECT_EQ(HEADER.BV4SIZEIMAGE, CASE.SIZEIMAGE);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasHeader,
                         ::testing::Values(HEADERCASE{800, 600, 1920000}, HEADERCASE{801, 601, 1925604},
                                           HEADERCASE{1, 1, 4}, HEADERCASE{3840, 2160, 33177600}));

// The fields lie where the platform's BITMAPV4HEADER has them: size, width,
// height at 0, 4, 8; planes and bit count at 12 and 14; compression and
// image size at 16 and 20; its resolution fields begin at 24.
TEST(CanvasHeaderLayout, MatchesTheStartOfThePlatformsHeader) {
    EXPECT_EQ(offsetof(CANVASHEADER, BV4SIZE), 0u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4WIDTH), 4u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4HEIGHT), 8u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4PLANES), 12u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4BITCOUNT), 14u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4V4COMPRESSION), 16u);
    EXPECT_EQ(offsetof(CANVASHEADER, BV4SIZEIMAGE), 20u);
    EXPECT_EQ(sizeof(CANVASHEADER), 24u);
}

}  // namespace
