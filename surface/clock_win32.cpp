/*
 * Reads the time in seconds from the source that the first call picks and later calls keep.
 */
#include <windows.h>

#include "clock.h"

namespace {

// Fixed by the first call: 1 = performance counter, 2 = tick count.
int32_t SOURCE = 0;
double RECIPROCAL = 0.0;

}  // namespace

double TIMERSECONDS() {
    if (SOURCE == 0) {
        LARGE_INTEGER FREQUENCY;
        if (QueryPerformanceFrequency(&FREQUENCY) && FREQUENCY.QuadPart > 0) {
            // A frequency of 10000000 gives 1e-7, so a counter of 25000000 reads as 2.5 seconds.
            RECIPROCAL = 1.0 / static_cast<double>(FREQUENCY.QuadPart);
            SOURCE = 1;
        } else {
            SOURCE = 2;
        }
    }
    if (SOURCE == 1) {
        LARGE_INTEGER COUNTER;
        QueryPerformanceCounter(&COUNTER);
        return static_cast<double>(COUNTER.QuadPart) * RECIPROCAL;
    }
    return static_cast<double>(GetTickCount()) * 0.001;
}
