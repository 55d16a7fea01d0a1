// Golden renders: the file that velmora-render writes (header and canvas)
// for a few seeds, sizes and step counts, drawn here in process by the same
// steps, must hash to the values below. The values come from the run cycle
// before any of its speed work, so they pin the picture itself; the native
// and the Windows build (under Wine) check the same values, so the two
// platforms draw the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "animtesting.h"
#include "bmpheader.h"
#include "headlessrun.h"

namespace {

struct GOLDENCASE {
    double SEED;
    int32_t W, H;
    int64_t STEPS;
    uint64_t HASH;  // FNV-1a, 64 bits, of the whole file
    bool LONG;      // too long for the unoptimised builds
};

std::ostream& operator<<(std::ostream& OUT, const GOLDENCASE& CASE) {
    return OUT << "seed " << CASE.SEED << ", " << CASE.W << "x" << CASE.H << ", " << CASE.STEPS << " steps";
}

uint64_t FNV1A(uint64_t HASH, const unsigned char* BYTES, uint64_t COUNT) {
    for (uint64_t K = 0; K < COUNT; ++K) {
        HASH ^= BYTES[K];
        HASH *= 0x100000001b3u;
    }
    return HASH;
}

std::string HEX(uint64_t VALUE) {
    char TEXT[20];
    std::snprintf(TEXT, sizeof TEXT, "0x%016llx", static_cast<unsigned long long>(VALUE));
    return TEXT;
}

class Golden : public ::testing::TestWithParam<GOLDENCASE> {};

TEST_P(Golden, RenderHashesToItsCheckedInValue) {
    const GOLDENCASE& CASE = GetParam();
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (CASE.LONG) GTEST_SKIP() << "a render this long runs in the optimised builds only";
#endif
    // A fresh canvas, as velmora-render opens one.
    ASSERT_EQ(OPENCANVAS(CASE.W, CASE.H), 0);
    RUNSTATE& STATE = ZEROSTATE();
    SEEDRANDOM(CASE.SEED);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, CASE.STEPS);

    unsigned char HEADER[BMPHEADERBYTES];
    ASSERT_EQ(MAKEBMPHEADER(CASE.W, CASE.H, HEADER), 0);
    uint64_t HASH = FNV1A(0xcbf29ce484222325u, HEADER, sizeof HEADER);
    HASH = FNV1A(HASH, static_cast<const unsigned char*>(CANVASVIEW()), BMPPIXELBYTES(CASE.W, CASE.H));
    EXPECT_EQ(HEX(HASH), HEX(CASE.HASH));
}

INSTANTIATE_TEST_SUITE_P(
    Renders, Golden,
    ::testing::Values(GOLDENCASE{2024, 320, 240, 150000, 0x54ebaa8758fda412u, false},
                      // Past the end of the first cycle on a tiny canvas.
                      GOLDENCASE{-3.7, 97, 61, 1005000, 0x7c3c0fe0bb96c27cu, true},
                      GOLDENCASE{7, 640, 480, 1000001, 0x3af45606e6381691u, true},
                      // The benchmark's cycle.
                      GOLDENCASE{12345, 1920, 1080, 1000001, 0x72fa7a4d76818419u, true}));

}  // namespace
