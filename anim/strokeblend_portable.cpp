// The portable drawing pass, in plain C++: each channel's two products, their
// sum and its nearest, point after point. On arm64 nearest is the one
// conversion that rounds to nearest with ties to even (rounding.h); the
// three channels are too few, and each needs a table look-up of its own, for
// NEON lanes to gain what moving values into them and out again costs.
#include "strokeblend.h"

#include "canvas.h"
#include "strokeblendplain.h"

#if VELMORA_X86CORE
#error "the portable core is built only where corepath.h chooses it"
#endif

#pragma GCC poison rand srand

namespace {

// Each form is a procedure of its own, so that its few values stay in
// registers.
[[gnu::noinline]] void BLENDLISTEDPLAIN(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT,
                                        const double* SHARE, double OWNR, double OWNG, double OWNB, int32_t L2) {
    BLENDPLAINLISTED(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
}

// Every point listed: the weights count down and up from COUNT and L2,
// exactly, being whole numbers far below 2^53.
[[gnu::noinline]] void BLENDRUNPLAIN(uint32_t* const* AT, int32_t COUNT, const double* SHARE, double OWNR,
                                     double OWNG, double OWNB, int32_t L2) {
    double OWN = COUNT;
    double READ = L2;
    for (int32_t K = 0; K < COUNT; ++K) {
        const uint32_t WORD = READWORD(AT[K]);
        WRITEWORD(AT[K], BLENDPLAINWORD(WORD, SHARE, OWNR, OWNG, OWNB, OWN, READ));
        OWN -= 1.0;
        READ += 1.0;
    }
}

}  // namespace

void BLENDSTROKEPOINTS(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT, const double* SHARE,
                       double OWNR, double OWNG, double OWNB, int32_t L2) {
    if (LISTED == COUNT) {
        BLENDRUNPLAIN(AT, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    } else {
        BLENDLISTEDPLAIN(AT, CS, LISTED, COUNT, SHARE, OWNR, OWNG, OWNB, L2);
    }
}
