// Seconds clock and pause.
//
// TIMERSECONDS: seconds since the system started, as a 64-bit float; never
// runs backwards. On Windows the first call fixes the clock source: the
// high-resolution performance counter where there is one, else the
// millisecond tick count. Elsewhere it is the boot-time clock (monotonic
// where there is none), which also counts while the system is suspended.
// SLEEPMS: suspends the calling thread for at least MS milliseconds; nothing
// ends the pause early. Other threads run on.
//
// TIMERSECONDS is implemented per platform (clock_win32.cpp,
// clock_posix.cpp); SLEEPMS once, in portable C++ (pause.cpp).
#pragma once
#include <cstdint>

double TIMERSECONDS();
void SLEEPMS(int32_t MS);
