// The pen record of the animation and the constants that shape the picture.
//
// Contract: a PARTICLE is a plain record, always copied whole. Every recipe
// sets V to 0.1; R, G and B lie in 0 to 254; ISANGULAR is 0 or 1; S lies in
// 10 to 800 after every stroke. The constants are the animation's own
// values, not pi at full double precision.
#pragma once
#include <cstdint>

struct PARTICLE {
    double X;           // horizontal position in pixels, 0 at the left edge
    double Y;           // vertical position in pixels, 0 at the top row
    double A;           // heading in radians, never brought into a range
    double XV;          // displacement of the current step
    double YV;
    double AV;          // turn rate in radians per step, unbounded
    int32_t R;          // colour of the ribbon, each 0 to 254
    int32_t G;
    int32_t B;
    double V;           // speed in pixels per step
    int32_t ISANGULAR;  // 0: the heading turns by AV every step; 1: held
    double S;           // width bound of the stroke
};

constexpr double FULLTURN = 6.283185306;
constexpr double QUARTERTURN = 1.5707963265;
constexpr double PARTICLESPEED = 0.1;

// The ring of logged states has 4000 slots; the store holds one record more,
// index 4000, which is never read or written.
constexpr int32_t RINGSLOTS = 4000;
constexpr int32_t LOGRECORDS = 4001;
constexpr int32_t LOGINTERVAL = 800;
constexpr int32_t FRESHPERRESEED = 11;

// The slot after INDEX in the ring, wrapping after the last one: how both
// ring indices, NEXTONE and THISONE, advance.
inline int32_t ADVANCERINGINDEX(int32_t INDEX) { return (INDEX + 1) % RINGSLOTS; }

// The stroke's width bound S walks by up to STROKEWALK in every step and is
// held within NARROWESTBOUND to WIDESTBOUND; the stroke is then
// floor(S x u) + STROKEBASELENGTH points long.
constexpr double STROKEWALK = 10;
constexpr double NARROWESTBOUND = 10;
constexpr double WIDESTBOUND = 800;
constexpr int32_t STROKEBASELENGTH = 10;

// A cycle ends once ITERATION exceeds this: 1,000,001 steps.
constexpr int32_t CYCLELASTITERATION = 1000000;
constexpr int32_t CYCLEREST_MS = 2000;

constexpr uint32_t OPAQUEWHITE = 0xFFFFFFFFu;
constexpr uint32_t OPAQUEBLACK = 0xFF000000u;
