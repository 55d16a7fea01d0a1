/*
 * Walks two RUNSTATE records in a fixed order, the whole-number variables first, then ANG, SEED(0)
 * and the LOGPOS records, and stops at the first mismatch. An empty string from the particle
 * comparison means that no field differs, so the caller tests it for emptiness before putting the
 * record's name in front, as in "LOGPOS(3).XV".
 */
#include "runstatecompare.h"

#include <cstring>

namespace {

// Comparing bytes instead of using == tells -0.0 from 0.0 and lets a NaN match a NaN with the same
// bits.
bool SAMEBITS(double ONE, double OTHER) { return std::memcmp(&ONE, &OTHER, sizeof ONE) == 0; }

std::string PARTICLEDIFFERENCE(const PARTICLE& P, const PARTICLE& Q) {
    const struct {
        const char* NAME;
        double P, Q;
    } FLOATS[] = {{"X", P.X, Q.X},    {"Y", P.Y, Q.Y}, {"A", P.A, Q.A}, {"XV", P.XV, Q.XV},
                  {"YV", P.YV, Q.YV}, {"AV", P.AV, Q.AV}, {"V", P.V, Q.V}, {"S", P.S, Q.S}};
    for (const auto& F : FLOATS) {
        if (!SAMEBITS(F.P, F.Q)) return F.NAME;
    }
    const struct {
        const char* NAME;
        int32_t P, Q;
    } WHOLES[] = {{"R", P.R, Q.R}, {"G", P.G, Q.G}, {"B", P.B, Q.B}, {"ISANGULAR", P.ISANGULAR, Q.ISANGULAR}};
    for (const auto& W : WHOLES) {
        if (W.P != W.Q) return W.NAME;
    }
    return "";
}

}  // namespace

std::string RUNSTATEDIFFERENCE(const RUNSTATE& S, const RUNSTATE& T) {
    const struct {
        const char* NAME;
        int32_t S, T;
    } VARIABLES[] = {
        {"SW", S.SW, T.SW}, {"SH", S.SH, T.SH}, {"ITERATION", S.ITERATION, T.ITERATION}, {"I", S.I, T.I},
        {"II", S.II, T.II}, {"N", S.N, T.N},    {"X", S.X, T.X},  {"Y", S.Y, T.Y},  {"R", S.R, T.R},
        {"G", S.G, T.G},    {"B", S.B, T.B},    {"R1", S.R1, T.R1}, {"G1", S.G1, T.G1}, {"B1", S.B1, T.B1},
        {"AX", S.AX, T.AX}, {"AY", S.AY, T.AY}, {"L", S.L, T.L},  {"L2", S.L2, T.L2}, {"C", S.C, T.C},
        {"C2", S.C2, T.C2}, {"NEXTONE", S.NEXTONE, T.NEXTONE}, {"THISONE", S.THISONE, T.THISONE},
    };
    for (const auto& V : VARIABLES) {
        // Whole numbers are reported with both values, as in "N 3 vs 4"; a float that differs is
        // reported by name alone.
        if (V.S != V.T) return std::string(V.NAME) + " " + std::to_string(V.S) + " vs " + std::to_string(V.T);
    }
    if (!SAMEBITS(S.ANG, T.ANG)) return "ANG";
    std::string FIELD = PARTICLEDIFFERENCE(S.SEED[0], T.SEED[0]);
    if (!FIELD.empty()) return "SEED(0)." + FIELD;
    for (int32_t K = 0; K < LOGRECORDS; ++K) {
        FIELD = PARTICLEDIFFERENCE(S.LOGPOS[K], T.LOGPOS[K]);
        if (!FIELD.empty()) return "LOGPOS(" + std::to_string(K) + ")." + FIELD;
    }
    return "";
}
