// The pace of the paced programs, velmora for X11 and the web page: the
// defaults of their delay, speed and linger, and the largest values they
// take. At the defaults a frame every 20 ms draws 600 steps, so a cycle of
// 1,000,001 steps takes about 33 s, and the finished picture rests 2 s.
#pragma once
#include <cstdint>

// Microseconds from the start of one frame to the next.
constexpr int64_t DEFAULTDELAY = 20000;
constexpr int64_t LARGESTDELAY = 10000000;
// Steps drawn in each frame; 0 draws flat out.
constexpr int32_t DEFAULTSPEED = 600;
constexpr int32_t LARGESTSPEED = 1000001;
// Seconds that a finished cycle's picture rests.
constexpr int32_t DEFAULTLINGER = 2;
constexpr int32_t LARGESTLINGER = 60;
