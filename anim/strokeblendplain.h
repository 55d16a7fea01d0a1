// The blend of listed points point by point in plain C++, on top of
// ROUNDINT32 (rounding.h): the portable core's drawing pass, and the x86-64
// core's form for any list, where ROUNDINT32 is the SSE2 conversion.
// Contract as BLENDSTROKEPOINTS (strokeblend.h). Main thread only.
#pragma once
#include <cstdint>

#include "canvas.h"
#include "particle.h"
#include "rounding.h"

// One point: each channel V of WORD blended as
// nearest(OWN x OWNWEIGHT + SHARE[V] x READWEIGHT); the word to write, opaque.
inline uint32_t BLENDPLAINWORD(uint32_t WORD, const double* SHARE, double OWNR, double OWNG, double OWNB,
                               double OWNWEIGHT, double READWEIGHT) {
    const uint32_t R1 = static_cast<uint32_t>(ROUNDINT32(OWNR * OWNWEIGHT + SHARE[(WORD >> 16) & 255] * READWEIGHT));
    const uint32_t G1 = static_cast<uint32_t>(ROUNDINT32(OWNG * OWNWEIGHT + SHARE[(WORD >> 8) & 255] * READWEIGHT));
    const uint32_t B1 = static_cast<uint32_t>(ROUNDINT32(OWNB * OWNWEIGHT + SHARE[WORD & 255] * READWEIGHT));
    return OPAQUEBLACK | R1 << 16 | G1 << 8 | B1;
}

// Any list: the particle's weight L - C2 and the read colour's weight C2,
// C2 = L2 + C, both exact in doubles, as COUNT - C and L2 + C.
inline void BLENDPLAINLISTED(uint32_t* const* AT, const double* CS, int32_t LISTED, int32_t COUNT,
                             const double* SHARE, double OWNR, double OWNG, double OWNB, int32_t L2) {
    const double OWNBASE = COUNT;
    const double READBASE = L2;
    for (int32_t K = 0; K < LISTED; ++K) {
        const uint32_t WORD = READWORD(AT[K]);
        WRITEWORD(AT[K], BLENDPLAINWORD(WORD, SHARE, OWNR, OWNG, OWNB, OWNBASE - CS[K], READBASE + CS[K]));
    }
}
