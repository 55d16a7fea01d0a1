#include "stroke.h"

#include <cmath>

#include "canvas.h"
#include "coinflip.h"
#include "cossin.h"
#include "errorstate.h"
#include "random.h"
#include "rounding.h"
#include "strokeblend.h"
#include "strokepoints.h"

#pragma GCC poison rand srand

namespace {

// The lengths that DRAWSTROKE can give: floor(S x u) + STROKEBASELENGTH
// with S at most WIDESTBOUND and u below 1.
constexpr int32_t SHORTESTSTROKE = STROKEBASELENGTH;
constexpr int32_t LONGESTSTROKE = static_cast<int32_t>(WIDESTBOUND) - 1 + STROKEBASELENGTH;

// The scan's coordinates stay exact 32-bit floats, and map to themselves
// under the canvas's coordinate rule, while the particle lies within this
// bound: then a point's integer coordinates index the canvas directly.
constexpr double DIRECTBOUND = 8388608.0;  // 2^23

// The stroke's direction; the same as the step before while the heading is held.
COSSIN DIRECTION = COSSINOFZERO;

// BLENDSHARES().SHARE[L][V] = V / L, the same division the blend makes,
// made once for every stroke length and channel value.
struct BLENDTABLE {
    double SHARE[LONGESTSTROKE + 1][256];
};

const BLENDTABLE& BLENDSHARES() {
    static const BLENDTABLE* const TABLE = [] {
        static BLENDTABLE MADE;
        for (int32_t L = 1; L <= LONGESTSTROKE; ++L) {
            for (int32_t V = 0; V < 256; ++V) {
                MADE.SHARE[L][V] = static_cast<double>(V) / static_cast<double>(L);
            }
        }
        return &MADE;
    }();
    return *TABLE;
}

uint32_t OPAQUECOLOUR(int32_t R1, int32_t G1, int32_t B1) {
    return OPAQUEBLACK | (static_cast<uint32_t>(R1) << 16) | (static_cast<uint32_t>(G1) << 8) |
           static_cast<uint32_t>(B1);
}

bool CHANNEL(int32_t V) { return V >= 0 && V <= 255; }

void SPLITPIXEL(RUNSTATE& STATE) {
    STATE.R = (STATE.N >> 16) & 255;
    STATE.G = (STATE.N >> 8) & 255;
    STATE.B = STATE.N & 255;
}

// Any stroke, point by point through GETPIXEL and SETPIXEL: for a particle
// far off the canvas, a length outside 10..809 or a colour outside 0..255.
void SCANANYSTROKE(RUNSTATE& STATE, const PARTICLE& P) {
    NAMELOCATION("Velmora", "");
    const double CA = std::cos(STATE.ANG);
    const double SA = std::sin(STATE.ANG);
    for (STATE.C = 0; STATE.C <= STATE.L; ++STATE.C) {
        STATE.X = NEARESTINT32(CA * STATE.C + P.X);
        STATE.Y = NEARESTINT32(SA * STATE.C + P.Y);
        STATE.N = GETPIXEL(static_cast<float>(STATE.X), static_cast<float>(STATE.Y));
        SPLITPIXEL(STATE);
        STATE.C2 = STATE.L2 + STATE.C;
        if (STATE.C2 > STATE.L) STATE.C2 = STATE.L;
        const double L = STATE.L;
        const double OWN = STATE.L - STATE.C2;
        const double READ = STATE.C2;
        STATE.R1 = NEARESTINT32((P.R / L) * OWN + (STATE.R / L) * READ);
        STATE.G1 = NEARESTINT32((P.G / L) * OWN + (STATE.G / L) * READ);
        STATE.B1 = NEARESTINT32((P.B / L) * OWN + (STATE.B / L) * READ);
        SETPIXEL(static_cast<float>(STATE.X), static_cast<float>(STATE.Y),
                 OPAQUECOLOUR(STATE.R1, STATE.G1, STATE.B1));
    }
}

// The same stroke for a particle near the canvas and a length of 10..809,
// with the same arithmetic in the same order and less work around it:
// - integer coordinates (i, j) stand for the coordinate rule of GETPIXEL
//   and SETPIXEL; the blend points are listed first with the address of
//   their pixel, those off the canvas left out, since they blend with white
//   and are not written (LISTSTROKEPOINTS), then drawn in order
//   (BLENDSTROKEPOINTS);
// - nearest is the SSE2 conversion (scalar or packed), every value lying
//   far below 2^31;
// - the shares V / L come from the table;
// - from C = L - L2 on, C2 = L: the particle's weight is 0 and the sum
//   0 + (V / L) x L is within 255 x 2^-52 of V, so each channel is written
//   back unchanged, made opaque; a pixel that is already opaque is left as
//   it is, which is the same word, and while the canvas holds only opaque
//   words these points are not visited at all.
void SCANNEARSTROKE(RUNSTATE& STATE, const PARTICLE& P) {
    NAMELOCATION("Velmora", "");
    const COSSIN& TURN = COSSINOF(DIRECTION, STATE.ANG);
    const double CA = TURN.COS;
    const double SA = TURN.SIN;
    const double PX = P.X;
    const double PY = P.Y;
    const int32_t L = STATE.L;
    const int32_t L2 = STATE.L2;
    const double* const SHARE = BLENDSHARES().SHARE[L];
    // Unrolled: 32 prefetches and no loop around them.
#pragma GCC unroll 32
    for (int32_t V = 0; V < 256; V += 8) __builtin_prefetch(SHARE + V, 0, 3);
    const double OWNR = SHARE[P.R];
    const double OWNG = SHARE[P.G];
    const double OWNB = SHARE[P.B];

    // The last point lies far from the others: its line is asked for now.
    const double LASTCD = L;
    const int32_t LASTX = ROUNDINT32(CA * LASTCD + PX);
    const int32_t LASTY = ROUNDINT32(SA * LASTCD + PY);
    const bool LASTINSIDE = ONCANVAS(LASTX, LASTY);
    if (LASTINSIDE) __builtin_prefetch(&CANVAS.ROWS[LASTY][LASTX], 1, 3);

    const int32_t BLENDEND = L - L2;  // first point with C2 = L
    // The points off the canvas blend with white and are not written, so
    // only those on it are listed; then they are drawn in order, since
    // neighbouring points may fall on the same pixel.
    uint32_t* AT[LONGESTSTROKE + 4];
    double CS[LONGESTSTROKE + 4];
    const int32_t LISTED = LISTSTROKEPOINTS(CA, SA, PX, PY, BLENDEND, AT, CS);
    BLENDSTROKEPOINTS(AT, CS, LISTED, BLENDEND, SHARE, OWNR, OWNG, OWNB, L2);
    if (CANVASOPAQUE() == 0) {
        for (int32_t C = BLENDEND; C < L; ++C) {
            const double CD = C;
            const int32_t X = ROUNDINT32(CA * CD + PX);
            const int32_t Y = ROUNDINT32(SA * CD + PY);
            if (!ONCANVAS(X, Y)) continue;
            const uint32_t WORD = READPIXELAT(X, Y);
            if (WORD < OPAQUEBLACK) WRITEPIXELAT(X, Y, WORD | OPAQUEBLACK);
        }
    }

    // The last point, C = L, leaves its values in main's variables.
    STATE.X = LASTX;
    STATE.Y = LASTY;
    STATE.N = LASTINSIDE ? static_cast<int32_t>(READPIXELAT(LASTX, LASTY)) : -1;
    SPLITPIXEL(STATE);
    STATE.C2 = L;
    STATE.R1 = STATE.R;
    STATE.G1 = STATE.G;
    STATE.B1 = STATE.B;
    if (LASTINSIDE) WRITEPIXELAT(LASTX, LASTY, OPAQUECOLOUR(STATE.R1, STATE.G1, STATE.B1));
    STATE.C = L + 1;
}

}  // namespace

void SCANSTROKE(RUNSTATE& STATE, int32_t L) {
    NAMELOCATION("Velmora", "");
    const PARTICLE& P = STATE.SEED[STATE.I];
    STATE.L = L;
    STATE.ANG = QUARTERTURN + P.A;

    const bool CLOSEBY = std::fabs(P.X) < DIRECTBOUND && std::fabs(P.Y) < DIRECTBOUND;
    const bool SHORT = L >= SHORTESTSTROKE && L <= LONGESTSTROKE;
    const bool TABLED = SHORT && CHANNEL(P.R) && CHANNEL(P.G) && CHANNEL(P.B);
    STATE.L2 = SHORT ? ROUNDINT32(L / 1.4) : NEARESTINT32(L / 1.4);
    if (CLOSEBY && TABLED) {
        SCANNEARSTROKE(STATE, P);
    } else {
        SCANANYSTROKE(STATE, P);
    }

    SETPIXEL(static_cast<float>(P.X), static_cast<float>(P.Y), OPAQUEBLACK);
}

void DRAWSTROKE(RUNSTATE& STATE) {
    NAMELOCATION("Velmora", "");
    PARTICLE& P = STATE.SEED[STATE.I];
    if (FLIPCOIN() != 0) {
        P.S = RANDOMUNIT() * STROKEWALK + P.S;
    } else {
        P.S = P.S - RANDOMUNIT() * STROKEWALK;
    }
    if (P.S < NARROWESTBOUND) P.S = NARROWESTBOUND;
    if (P.S > WIDESTBOUND) P.S = WIDESTBOUND;
    SCANSTROKE(STATE, FLOORINT32(P.S * RANDOMUNIT()) + STROKEBASELENGTH);
}
