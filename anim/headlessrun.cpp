/*
 * Steps the animation without rests, making the end-of-cycle pass only when another step follows.
 */
#include "headlessrun.h"

#include "errorstate.h"

int32_t RUNSTEPS(RUNSTATE& STATE, int64_t COUNT) {
    NAMELOCATION("Velmora", "");
    int32_t PASSES = 0;
    for (int64_t K = 0; K < COUNT; ++K) {
        if (STATE.ITERATION > CYCLELASTITERATION) {
            PASSCYCLEEND(STATE);
            STARTCYCLE(STATE);
            ++PASSES;
        }
        RUNSTEP(STATE);
    }
    return PASSES;
}

int32_t CYCLESCOMPLETED(const RUNSTATE& STATE, int32_t PASSES) {
    NAMELOCATION("Velmora", "");
    // After exactly 1,000,001 steps from a new cycle PASSES is still 0, so the finished cycle adds
    // 1.
    return PASSES + (STATE.ITERATION > CYCLELASTITERATION ? 1 : 0);
}
