/*
 * Moves a single particle step by step and blends a stroke at right angles to its heading onto the
 * canvas, one pixel at a time. PLAINSTARTRUN has to come before PLAINSTARTCYCLE, which scales its
 * draws by the canvas size stored there. PLAINRUNSTEP logs the particle into the ring LOGPOS at
 * NEXTONE and takes a replacement from THISONE when the particle dies. The random draws form one
 * sequence, so adding, dropping or reordering one changes the picture from there on.
 */
#include "plainrun.h"

#include <cmath>

#include "canvas.h"
#include "random.h"

#pragma GCC poison rand srand

namespace {

// A whole-numbered double into a 32-bit integer, saturating beyond the range.
int32_t TOINT32(double WHOLE) {
    // The range is tested before the cast because converting an out-of-range double is undefined.
    // NaN fails both tests and comes out as INT32_MIN.
    if (WHOLE >= -2147483648.0 && WHOLE <= 2147483647.0) return static_cast<int32_t>(WHOLE);
    return WHOLE > 0 ? INT32_MAX : INT32_MIN;
}

int32_t FLOOR(double V) { return TOINT32(std::floor(V)); }
int32_t NEAREST(double V) { return TOINT32(std::nearbyint(V)); }
double U() { return RANDOMUNIT(); }

}  // namespace

void PLAINSTARTRUN(RUNSTATE& S) {
    const CANVASSIZE SIZE = CANVASINFO();
    S.SW = SIZE.WIDTH;
    S.SH = SIZE.HEIGHT;
    FILLBOX(0.0f, 0.0f, static_cast<float>(S.SW), static_cast<float>(S.SH), 0xFFFFFFFFu);
}

void PLAINSTARTCYCLE(RUNSTATE& S) {
    S.NEXTONE = 0;
    S.THISONE = 0;
    S.I = 0;
    PARTICLE& P = S.SEED[S.I];
    P.X = U() * S.SW;
    P.Y = U() * S.SH;
    P.A = U() * 6.283185306;
    P.AV = U() * 0.001 + (-0.0005);
    P.R = FLOOR(U() * 255);
    P.G = FLOOR(U() * 255);
    P.B = FLOOR(U() * 255);
    P.V = 0.1;
    P.S = FLOOR(U() * 400);
    P.ISANGULAR = FLOOR(U() * 2);
    S.ITERATION = 0;
}

void PLAINRUNSTEP(RUNSTATE& S) {
    S.ITERATION = S.ITERATION + 1;
    S.I = 0;

    // Logging.
    if (S.ITERATION % 800 == 0) {
        S.LOGPOS[S.NEXTONE] = S.SEED[S.I];
        if (FLOOR(U() * 2) != 0) {
            S.LOGPOS[S.NEXTONE].A = 1.5707963265 + S.LOGPOS[S.NEXTONE].A;
        } else {
            S.LOGPOS[S.NEXTONE].A = -1.5707963265 + S.LOGPOS[S.NEXTONE].A;
        }
        S.NEXTONE = (S.NEXTONE + 1) % 4000;
    }

    // Fresh particles.
    if (S.THISONE >= S.NEXTONE && S.ITERATION > 800) {
        // Eleven records of eight draws each; S, XV and YV keep what the slot held. After a death
        // in step 1 THISONE is 1, step 800 logs one record, and step 801 refills, taking NEXTONE
        // from 1 to 12.
        for (S.II = 0; S.II <= 10; S.II++) {
            S.X = FLOOR(U() * S.SW);
            S.Y = FLOOR(U() * S.SH);
            S.LOGPOS[S.NEXTONE].X = S.X;
            S.LOGPOS[S.NEXTONE].Y = S.Y;
            S.LOGPOS[S.NEXTONE].A = U() * 6.283185306;
            S.LOGPOS[S.NEXTONE].AV = U() * 0.001 + (-0.0005);
            S.LOGPOS[S.NEXTONE].R = FLOOR(U() * 255);
            S.LOGPOS[S.NEXTONE].G = FLOOR(U() * 255);
            S.LOGPOS[S.NEXTONE].B = FLOOR(U() * 255);
            S.LOGPOS[S.NEXTONE].V = 0.1;
            S.LOGPOS[S.NEXTONE].ISANGULAR = FLOOR(U() * 2);
            S.NEXTONE = (S.NEXTONE + 1) % 4000;
        }
    }

    // Motion.
    S.AX = FLOOR(S.SEED[S.I].X + std::cos(S.SEED[S.I].A) * 2);
    S.AY = FLOOR(S.SEED[S.I].Y + std::sin(S.SEED[S.I].A) * 2);
    S.N = GETPIXEL(static_cast<float>(S.AX), static_cast<float>(S.AY));
    // ISANGULAR 0 curves the path. AV takes its draw below either way, so the number of draws does
    // not depend on it.
    if (S.SEED[S.I].ISANGULAR == 0) S.SEED[S.I].A = S.SEED[S.I].AV + S.SEED[S.I].A;
    S.SEED[S.I].XV = S.SEED[S.I].V * std::cos(S.SEED[S.I].A);
    S.SEED[S.I].YV = S.SEED[S.I].V * std::sin(S.SEED[S.I].A);
    S.SEED[S.I].AV = (U() * 0.0001 + S.SEED[S.I].AV) + (-0.00005);
    S.SEED[S.I].X = S.SEED[S.I].XV + S.SEED[S.I].X;
    S.SEED[S.I].Y = S.SEED[S.I].YV + S.SEED[S.I].Y;
    if (S.SEED[S.I].X > static_cast<double>(S.SW) || S.SEED[S.I].X < 0 ||
        S.SEED[S.I].Y > static_cast<double>(S.SH) || S.SEED[S.I].Y < 0 ||
        S.N == static_cast<int32_t>(0xFF000000u)) {
        // Position, heading and S stay as logged, and the stroke below already belongs to the new
        // particle.
        S.SEED[S.I] = S.LOGPOS[S.THISONE];
        S.THISONE = (S.THISONE + 1) % 4000;
        S.SEED[S.I].AV = U() * 0.0005;
        S.SEED[S.I].R = FLOOR(U() * 255);
        S.SEED[S.I].G = FLOOR(U() * 255);
        S.SEED[S.I].B = FLOOR(U() * 255);
        S.SEED[S.I].V = 0.1;
        S.SEED[S.I].ISANGULAR = FLOOR(U() * 2);
    }

    // Stroke.
    if (FLOOR(U() * 2) != 0) {
        S.SEED[S.I].S = U() * 10 + S.SEED[S.I].S;
    } else {
        S.SEED[S.I].S = S.SEED[S.I].S - U() * 10;
    }
    if (S.SEED[S.I].S < 10) S.SEED[S.I].S = 10;
    if (S.SEED[S.I].S > 800) S.SEED[S.I].S = 800;
    S.L = FLOOR(S.SEED[S.I].S * U()) + 10;
    // With L = 100, L2 is 71. At C = 0 a particle red of 200 over a canvas red of 255 gives 2 x 29
    // + 2.55 x 71, rounded to 239. From C = 29 on, C2 stays at 100 and the canvas keeps its
    // colour.
    S.L2 = NEAREST(S.L / 1.4);
    S.ANG = 1.5707963265 + S.SEED[S.I].A;
    for (S.C = 0; S.C <= S.L; S.C++) {
        S.X = NEAREST(std::cos(S.ANG) * S.C + S.SEED[S.I].X);
        S.Y = NEAREST(std::sin(S.ANG) * S.C + S.SEED[S.I].Y);
        S.N = GETPIXEL(static_cast<float>(S.X), static_cast<float>(S.Y));
        S.R = (S.N >> 16) & 255;
        S.G = (S.N >> 8) & 255;
        S.B = S.N & 255;
        S.C2 = S.L2 + S.C;
        if (S.C2 > S.L) S.C2 = S.L;
        S.R1 = NEAREST((static_cast<double>(S.SEED[S.I].R) / S.L) * (S.L - S.C2) +
                       (static_cast<double>(S.R) / S.L) * S.C2);
        S.G1 = NEAREST((static_cast<double>(S.SEED[S.I].G) / S.L) * (S.L - S.C2) +
                       (static_cast<double>(S.G) / S.L) * S.C2);
        S.B1 = NEAREST((static_cast<double>(S.SEED[S.I].B) / S.L) * (S.L - S.C2) +
                       (static_cast<double>(S.B) / S.L) * S.C2);
        SETPIXEL(static_cast<float>(S.X), static_cast<float>(S.Y),
                 0xFF000000u | (static_cast<uint32_t>(S.R1) << 16) |
                     (static_cast<uint32_t>(S.G1) << 8) | static_cast<uint32_t>(S.B1));
    }
    // Drawn last so that the stroke's first point does not cover it. The death test above looks
    // for this black, so old tracks stop a particle.
    SETPIXEL(static_cast<float>(S.SEED[S.I].X), static_cast<float>(S.SEED[S.I].Y), 0xFF000000u);
}

void PLAINPASSCYCLEEND(RUNSTATE& S) {
    // Both loops run one past the edge and count in fields, so they leave Y at SH + 1 and X at SW
    // + 1.
    for (S.Y = 0; S.Y <= S.SH; S.Y++) {
        for (S.X = 0; S.X <= S.SW; S.X++) {
            SETPIXEL(static_cast<float>(S.X), static_cast<float>(S.Y), 0xFFFFFFFFu);
        }
    }
}

int32_t PLAINRUNSTEPS(RUNSTATE& S, int64_t COUNT) {
    int32_t PASSES = 0;
    for (int64_t K = 0; K < COUNT; ++K) {
        // Tested before a step, so a cycle has 1000001 steps: from a fresh cycle a COUNT of
        // 1000001 makes no pass and 1000002 makes one.
        if (S.ITERATION > 1000000) {
            PLAINPASSCYCLEEND(S);
            PLAINSTARTCYCLE(S);
            ++PASSES;
        }
        PLAINRUNSTEP(S);
    }
    return PASSES;
}

void STARTEITHERSIDE(RUNSTATE& STATE, double SEED, bool PLAIN) {
    static const RUNSTATE ZERO{};
    STATE = ZERO;
    // Seeding comes before the cycle's start, which already draws the first particle.
    SEEDRANDOM(SEED);
    if (PLAIN) {
        PLAINSTARTRUN(STATE);
        PLAINSTARTCYCLE(STATE);
    } else {
        STARTRUN(STATE);
        STARTCYCLE(STATE);
    }
}
