/*
 * Reads the peak from the process's own memory counters, which are already in bytes, so nothing is
 * scaled.
 */
#include "peakmemory.h"

#include <windows.h>
#include <psapi.h>

int64_t PEAKMEMORYBYTES() {
    PROCESS_MEMORY_COUNTERS COUNTERS{};
    COUNTERS.cb = sizeof COUNTERS;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &COUNTERS, sizeof COUNTERS) == 0) return 0;
    return static_cast<int64_t>(COUNTERS.PeakWorkingSetSize);
}
