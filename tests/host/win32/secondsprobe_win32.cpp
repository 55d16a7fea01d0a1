// secondsprobe: prints the saver's own clock, TIMERSECONDS, as the saver
// reads it when it seeds its generator. Read before the saver starts and
// again once its window is up, it brackets the seed of the saver's picture.
#include <cstdio>

#include "clock.h"

int main() {
    std::printf("%.3f\n", TIMERSECONDS());
    return 0;
}
