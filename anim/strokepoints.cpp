#include "strokepoints.h"

#include "canvas.h"
#include "rounding.h"
#include "strokepointforms.h"

#pragma GCC poison rand srand

namespace {

POINTLISTERPROC CHOSEN = nullptr;
int32_t CHOSENWHICH = BUILTPOINTLISTINGS[0];

}  // namespace

int32_t BESTPOINTLISTING() {
    // The last form of the build that the processor runs is the best one.
    int32_t BEST = BUILTPOINTLISTINGS[0];
    for (int32_t WHICH : BUILTPOINTLISTINGS) {
        if (POINTLISTER(WHICH) != nullptr) BEST = WHICH;
    }
    return BEST;
}

int32_t CHOOSEPOINTLISTING(int32_t WHICH) {
    const POINTLISTERPROC LISTER = POINTLISTER(WHICH);
    if (LISTER == nullptr) return -1;
    CHOSEN = LISTER;
    CHOSENWHICH = WHICH;
    return 0;
}

int32_t POINTLISTINGINUSE() {
    if (CHOSEN == nullptr) [[unlikely]] CHOOSEPOINTLISTING(BESTPOINTLISTING());
    return CHOSENWHICH;
}

const char* POINTLISTINGNAME(int32_t WHICH) {
    switch (WHICH) {
        case POINTLISTINGSSE2: return "SSE2";
        case POINTLISTINGAVX2: return "AVX2";
        case POINTLISTINGPLAIN: return "plain";
        case POINTLISTINGNEON: return "NEON";
        case POINTLISTINGSIMD128: return "SIMD128";
        default: return "unknown";
    }
}

int32_t LISTSTROKEPOINTS(double CA, double SA, double PX, double PY, int32_t COUNT, uint32_t** AT, double* CS) {
    if (CHOSEN == nullptr) [[unlikely]] CHOOSEPOINTLISTING(BESTPOINTLISTING());
    // Each coordinate grows or shrinks with C (a product and a sum of
    // doubles, then nearest, each monotone), so the points lie between the
    // first and the last: all of them on the canvas when these two are.
    const double LASTCD = COUNT - 1;
    const bool WHOLE = COUNT > 0 && ONCANVAS(ROUNDINT32(CA * 0.0 + PX), ROUNDINT32(SA * 0.0 + PY)) &&
                       ONCANVAS(ROUNDINT32(CA * LASTCD + PX), ROUNDINT32(SA * LASTCD + PY));
    return CHOSEN(CA, SA, PX, PY, COUNT, AT, CS, WHOLE);
}
