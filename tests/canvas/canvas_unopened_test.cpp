// The canvas before any successful OPENCANVAS: refused sizes make nothing,
// and every operation behaves as on an empty canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "canvas.h"
#include "errorstate.h"

namespace {

void EXPECTNOCANVAS() {
    EXPECT_EQ(CANVASPTR(), nullptr);
    EXPECT_EQ(CANVASINFO().WIDTH, 0);
    EXPECT_EQ(CANVASINFO().HEIGHT, 0);
    // -0.3 rounds to index 0, which must still be outside an absent canvas.
    for (float V : {0.0f, -0.3f, 1.0f, 599.0f}) {
        EXPECT_EQ(GETPIXEL(V, V), -1) << V;
        SETPIXEL(V, V, 0x12345678u);
    }
    FILLBOX(-5.0f, -5.0f, 5.0f, 5.0f, 0x12345678u);
    EXPECT_EQ(CANVASPTR(), nullptr);
}

TEST(CanvasUnopened, RefusedSizesMakeNothingAndSetErrorOne) {
    EXPECTNOCANVAS();
    const struct {
        int32_t WIDTH, HEIGHT;
    } REFUSED[] = {{0, 600}, {800, -1}, {0, 0}, {-1, -1}, {INT32_MIN, 5}};
    for (const auto& CASE : REFUSED) {
        THREADERRORSTATE().ERRORNUMBER = 0;
        EXPECT_EQ(OPENCANVAS(CASE.WIDTH, CASE.HEIGHT), 1) << CASE.WIDTH << "x" << CASE.HEIGHT;
        EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, 1);
        EXPECTNOCANVAS();
    }
}

TEST(CanvasUnopened, UnobtainableBlockIsRefusedWithoutACanvas) {
    THREADERRORSTATE().ERRORNUMBER = 0;
    const int32_t CODE = OPENCANVAS(INT32_MAX, INT32_MAX);
    EXPECT_NE(CODE, 0);
    EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, CODE);
    EXPECTNOCANVAS();
}

// Runs after the refusals when the whole program runs in one process.
TEST(CanvasUnopened, OpensWithItsSizeBlackPixelsAndAnAlignedBlock) {
    THREADERRORSTATE().ERRORNUMBER = 5;
    ASSERT_EQ(OPENCANVAS(13, 9), 0);
    EXPECT_EQ(THREADERRORSTATE().ERRORNUMBER, 0);
    EXPECT_EQ(CANVASINFO().WIDTH, 13);
    EXPECT_EQ(CANVASINFO().HEIGHT, 9);
    ASSERT_NE(CANVASPTR(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CANVASPTR()) % 16, 0u);
    EXPECT_EQ(GETPIXEL(0, 0), -16777216);
    const auto* BLOCK = static_cast<const uint32_t*>(CANVASPTR());
    for (int32_t K = 0; K < 13 * 9; ++K) ASSERT_EQ(BLOCK[K], 0xFF000000u) << K;
    EXPECT_EQ(CANVASPTR(), CANVASPTR());
}

}  // namespace

// Under the sanitizers an impossible allocation must come back as null, as
// it does from the ordinary allocator, instead of ending the test.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __tsan_default_options() { return "allocator_may_return_null=1"; }
