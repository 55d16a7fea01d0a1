#include "pacedsaver.h"

#include "clock.h"
#include "errorstate.h"
#include "pacedrun.h"
#include "programend.h"

namespace {

constexpr int32_t QUIT = -1;
// The longest sleep of a wait between two looks at the quit flag.
constexpr int64_t QUITLOOKMICROS = 10000;

void ENDWHENCLOSING(const std::atomic<int32_t>& ISCLOSING) {
    if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
}

// Waits until the steady clock reaches DUE, ending the process as soon as
// the quit flag reads -1.
void WAITUNTIL(int64_t DUE, const std::atomic<int32_t>& ISCLOSING) {
    for (;;) {
        ENDWHENCLOSING(ISCLOSING);
        const int64_t LEFT = DUE - PACECLOCKMICROS();
        if (LEFT <= 0) return;
        const int64_t SLICE = LEFT < QUITLOOKMICROS ? LEFT : QUITLOOKMICROS;
        SLEEPMS(static_cast<int32_t>((SLICE + 999) / 1000));
    }
}

}  // namespace

void RUNPACEDSAVER(RUNSTATE& STATE, const SAVERPACE& PACE, const std::atomic<int32_t>& ISCLOSING) {
    NAMELOCATION("QZ_ScreenSaverKit", "RUNPACEDSAVER");
    if (PACE.SPEED == 0) {
        PACEDRUN RUN = PACEDRUNFOR(0, -1);
        for (;;) {
            RUNFRAME(STATE, RUN, nullptr);
            ENDWHENCLOSING(ISCLOSING);
            if (RUN.PHASE == PACERESTING) WAITUNTIL(PACECLOCKMICROS() + FRAMEINTERVAL(RUN, 0, PACE.LINGER), ISCLOSING);
        }
    }
    PACEDRUN RUN = PACEDRUNFOR(PACE.SPEED, -1);
    int64_t DUE = PACECLOCKMICROS();
    for (;;) {
        WAITUNTIL(DUE, ISCLOSING);
        RUNFRAME(STATE, RUN, nullptr);
        ENDWHENCLOSING(ISCLOSING);
        DUE = NEXTFRAMEDUE(DUE, PACECLOCKMICROS(), FRAMEINTERVAL(RUN, PACE.DELAY, PACE.LINGER));
    }
}
