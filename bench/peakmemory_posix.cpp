#include "peakmemory.h"

#include <sys/resource.h>

int64_t PEAKMEMORYBYTES() {
    struct rusage USAGE {};
    if (getrusage(RUSAGE_SELF, &USAGE) != 0) return 0;
    // Linux counts the high-water mark in KiB.
    return static_cast<int64_t>(USAGE.ru_maxrss) * 1024;
}
