// The run cycle without a window, a quit flag or the rest: for the headless
// renderer, the benchmark and the tests.
//
// RUNSTEPS runs COUNT steps from the current state. Whenever a cycle's
// 1,000,001 steps are done and another step is asked for, it first makes the
// end-of-cycle pass and starts the next cycle, as the saver does after its
// two-second rest. The caller has already run STARTRUN and STARTCYCLE.
// Returns the number of passes made. Main thread only.
#pragma once
#include <cstdint>

#include "runcycle.h"

int32_t RUNSTEPS(RUNSTATE& STATE, int64_t COUNT);

// The number of cycles whose steps are all done.
int32_t CYCLESCOMPLETED(const RUNSTATE& STATE, int32_t PASSES);
