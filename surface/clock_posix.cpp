#include <time.h>

#include "clock.h"

// CLOCK_BOOTTIME counts from system start and, unlike CLOCK_MONOTONIC, goes
// on counting while the system is suspended.
double TIMERSECONDS() {
    timespec NOW{};
#ifdef CLOCK_BOOTTIME
    clock_gettime(CLOCK_BOOTTIME, &NOW);
#else
    clock_gettime(CLOCK_MONOTONIC, &NOW);
#endif
    return static_cast<double>(NOW.tv_sec) + static_cast<double>(NOW.tv_nsec) * 1e-9;
}
