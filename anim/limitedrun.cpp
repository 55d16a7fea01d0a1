#include "limitedrun.h"

#include "clock.h"
#include "errorstate.h"
#include "headlessrun.h"
#include "programend.h"

namespace {

constexpr int32_t QUIT = -1;
constexpr int32_t HOLDPOLLMS = 20;

}  // namespace

void RUNLIMITED(RUNSTATE& STATE, const std::atomic<int32_t>& ISCLOSING, int64_t STEPS) {
    NAMELOCATION("Velmora", "");
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    for (int64_t K = 0; K < STEPS; ++K) {
        // One step at a time through the renderer's own loop, so both make
        // the same picture for the same count.
        RUNSTEPS(STATE, 1);
        if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
    }
    while (ISCLOSING.load() != QUIT) SLEEPMS(HOLDPOLLMS);
    ENDPROGRAM(0);
}
