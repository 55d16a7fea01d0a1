// Pictures drawn in turn by one thread, as velmora-wayland draws one for
// each output: each picture's canvas and generator state are put in place
// before its frame and taken back after, and each comes out exactly as if
// it had been drawn alone; a picture let go of (CLOSECANVAS) leaves the
// others as they are.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "dirtytiles.h"
#include "pacedrun.h"
#include "random.h"
#include "runcycle.h"

namespace {

struct PICTURE {
    int32_t W;
    int32_t H;
    double SEED;
    int32_t SPEED;
    CANVASSTATE CANVAS;
    RANDOMSTATE RANDOM;
    RUNSTATE STATE;
    PACEDRUN RUN;
    DIRTYTILES TILES;
};

std::vector<uint32_t> WORDS() {
    std::vector<uint32_t> COPY(static_cast<size_t>(CANVAS.WIDTH) * CANVAS.HEIGHT);
    std::memcpy(COPY.data(), CANVASVIEW(), COPY.size() * 4);
    return COPY;
}

void OPENPICTURE(PICTURE& P) {
    ASSERT_EQ(OPENCANVAS(P.W, P.H), 0);
    SEEDRANDOM(P.SEED);
    P.STATE = RUNSTATE{};
    P.RUN = PACEDRUN{P.SPEED, -1, 3, 0, 0, 0, 0};
    ASSERT_EQ(OPENDIRTYTILES(P.TILES, P.W, P.H), 0);
    P.CANVAS = CANVAS;
    TAKERANDOMSTATE(P.RANDOM);
}

void FRAME(PICTURE& P) {
    CANVAS = P.CANVAS;
    PUTRANDOMSTATE(P.RANDOM);
    RUNFRAME(P.STATE, P.RUN, &P.TILES);
    P.CANVAS = CANVAS;
    TAKERANDOMSTATE(P.RANDOM);
}

// The picture drawn alone, in a canvas of its own that is let go after.
std::vector<uint32_t> ALONE(PICTURE P, int32_t FRAMES) {
    OPENPICTURE(P);
    for (int32_t K = 0; K < FRAMES; ++K) FRAME(P);
    CANVAS = P.CANVAS;
    std::vector<uint32_t> RESULT = WORDS();
    CLOSECANVAS();
    CLOSEDIRTYTILES(P.TILES);
    return RESULT;
}

TEST(InterleavedPictures, EachIsThePictureDrawnAlone) {
    // Different sizes, seeds and speeds; 300 frames of 4,000 steps take the
    // first across the end of its cycle, its rest and its white pass.
    static PICTURE A{97, 61, 3.0, 4000, {}, {}, {}, {}, {}};
    static PICTURE B{64, 80, 8.0, 1300, {}, {}, {}, {}, {}};
    static PICTURE C{40, 30, 21.0, 900, {}, {}, {}, {}, {}};
    constexpr int32_t FRAMES = 300;
    const std::vector<uint32_t> AALONE = ALONE(A, FRAMES);
    const std::vector<uint32_t> BALONE = ALONE(B, FRAMES);

    OPENPICTURE(A);
    OPENPICTURE(B);
    OPENPICTURE(C);
    for (int32_t K = 0; K < FRAMES; ++K) {
        FRAME(A);
        FRAME(B);
        if (K < FRAMES / 2) FRAME(C);
        if (K == FRAMES / 2) {
            // C's output is gone: its canvas goes, the others stay.
            CANVAS = C.CANVAS;
            CLOSECANVAS();
            EXPECT_EQ(CANVASINFO().WIDTH, 0);
            EXPECT_EQ(CANVASVIEW(), nullptr);
        }
    }
    EXPECT_GT(A.RUN.STEPSDONE, 1000001) << "the first picture went through a cycle's end";
    CANVAS = A.CANVAS;
    EXPECT_TRUE(WORDS() == AALONE);
    CANVAS = B.CANVAS;
    EXPECT_TRUE(WORDS() == BALONE);
}

TEST(InterleavedPictures, AClosedCanvasCanBeMadeAnewAtAnotherSize) {
    ASSERT_EQ(OPENCANVAS(30, 20), 0);
    CLOSECANVAS();
    EXPECT_EQ(GETPIXEL(0, 0), -1);
    ASSERT_EQ(OPENCANVAS(50, 10), 0);
    EXPECT_EQ(CANVASINFO().WIDTH, 50);
    EXPECT_EQ(static_cast<uint32_t>(GETPIXEL(49, 9)), 0xFF000000u);
    CLOSECANVAS();
}

TEST(DirtyTilesMerge, TheUnionOfBothGridsIsListed) {
    // Five columns and four rows of tiles, the last column half a tile
    // wide, the last row eight pixels high.
    constexpr int32_t W = 4 * DIRTYTILESIZE + DIRTYTILESIZE / 2;
    constexpr int32_t H = 3 * DIRTYTILESIZE + 8;
    DIRTYTILES A{}, B{};
    ASSERT_EQ(OPENDIRTYTILES(A, W, H), 0);
    ASSERT_EQ(OPENDIRTYTILES(B, W, H), 0);
    MARKROWS(A, 0, 10);                        // the top row of tiles
    MARKROWS(B, 2 * DIRTYTILESIZE + 1, H - 1);  // the two bottom rows
    MERGEDIRTYTILES(A, B);
    EXPECT_EQ(COUNTDIRTYTILES(A), 3 * 5);  // three rows of five tiles
    EXPECT_EQ(COUNTDIRTYTILES(B), 2 * 5);
    std::vector<DIRTYRECT> RECTS(static_cast<size_t>(DIRTYRECTSMAX(A)));
    const int32_t COUNT = LISTDIRTYRECTS(A, RECTS.data());
    ASSERT_EQ(COUNT, 3);
    EXPECT_EQ(RECTS[0].Y, 0);
    EXPECT_EQ(RECTS[1].Y, 2 * DIRTYTILESIZE);
    EXPECT_EQ(RECTS[2].Y + RECTS[2].HEIGHT, H);
    // B is unchanged by the merge, and listing A cleared A alone.
    EXPECT_EQ(LISTDIRTYRECTS(A, RECTS.data()), 0);
    EXPECT_EQ(LISTDIRTYRECTS(B, RECTS.data()), 2);
    CLOSEDIRTYTILES(A);
    CLOSEDIRTYTILES(B);
    EXPECT_EQ(A.MARKS, nullptr);
}

}  // namespace
