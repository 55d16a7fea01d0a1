#include "pacedsaver.h"

#include <chrono>

#include "clock.h"
#include "errorstate.h"
#include "pacedrun.h"
#include "programend.h"

namespace {

constexpr int32_t QUIT = -1;
// Steps of a flat-out frame: the quit flag is read after each.
constexpr int32_t FLATOUTSLICE = 1000;
// The longest sleep of a wait between two looks at the quit flag.
constexpr int64_t QUITLOOKMICROS = 10000;

int64_t NOWMICROS() {
    using CLOCK = std::chrono::steady_clock;
    return std::chrono::duration_cast<std::chrono::microseconds>(CLOCK::now().time_since_epoch()).count();
}

void ENDWHENCLOSING(const std::atomic<int32_t>& ISCLOSING) {
    if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
}

// Waits until the steady clock reaches DUE, ending the process as soon as
// the quit flag reads -1.
void WAITUNTIL(int64_t DUE, const std::atomic<int32_t>& ISCLOSING) {
    for (;;) {
        ENDWHENCLOSING(ISCLOSING);
        const int64_t LEFT = DUE - NOWMICROS();
        if (LEFT <= 0) return;
        const int64_t SLICE = LEFT < QUITLOOKMICROS ? LEFT : QUITLOOKMICROS;
        SLEEPMS(static_cast<int32_t>((SLICE + 999) / 1000));
    }
}

}  // namespace

void RUNPACEDSAVER(RUNSTATE& STATE, const SAVERPACE& PACE, const std::atomic<int32_t>& ISCLOSING) {
    NAMELOCATION("QZ_ScreenSaverKit", "RUNPACEDSAVER");
    const int64_t REST = static_cast<int64_t>(PACE.LINGER) * 1000000;
    if (PACE.SPEED == 0) {
        PACEDRUN RUN{FLATOUTSLICE, -1, 1, 0, 0, 0, 0};
        for (;;) {
            RUNFRAME(STATE, RUN, nullptr);
            ENDWHENCLOSING(ISCLOSING);
            if (RUN.PHASE == PACERESTING) WAITUNTIL(NOWMICROS() + REST, ISCLOSING);
        }
    }
    PACEDRUN RUN{PACE.SPEED, -1, PACEDWIPEFRAMES, 0, 0, 0, 0};
    int64_t DUE = NOWMICROS();
    for (;;) {
        WAITUNTIL(DUE, ISCLOSING);
        RUNFRAME(STATE, RUN, nullptr);
        ENDWHENCLOSING(ISCLOSING);
        DUE = NEXTFRAMEDUE(DUE, NOWMICROS(), PACE.DELAY + (RUN.PHASE == PACERESTING ? REST : 0));
    }
}
