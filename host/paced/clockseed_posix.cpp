/*
 * Packs the real-time clock into one nanosecond count and mixes it with the process id through
 * CLOCKSEED.
 */
#include <time.h>
#include <unistd.h>

#include "clockseed.h"

double PROCESSCLOCKSEED() {
    timespec NOW{};
    clock_gettime(CLOCK_REALTIME, &NOW);
    const uint64_t NANOS = static_cast<uint64_t>(NOW.tv_sec) * 1000000000u + static_cast<uint64_t>(NOW.tv_nsec);
    return CLOCKSEED(NANOS, static_cast<uint32_t>(getpid()));
}
