// The process's peak memory so far, for the benchmark's figures.
//
// Implemented per platform: the resident set's high-water mark on POSIX,
// the peak working set on Windows. 0 when the platform cannot tell.
#pragma once
#include <cstdint>

int64_t PEAKMEMORYBYTES();
