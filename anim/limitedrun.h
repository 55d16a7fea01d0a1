// The run of velmora -steps N: N steps of the animation exactly as
// velmora-render makes them (cycle after cycle, the end-of-cycle pass
// between two cycles, no rest), then the picture holds until velmora ends.
//
// RUNLIMITED never returns: it ends the process with ENDPROGRAM(0) once the
// quit flag reads -1, tested after every step and, once the steps are done,
// every few milliseconds. Main thread only; a canvas must exist.
#pragma once
#include <atomic>
#include <cstdint>

#include "runcycle.h"

[[noreturn]] void RUNLIMITED(RUNSTATE& STATE, const std::atomic<int32_t>& ISCLOSING, int64_t STEPS);
