#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "clock.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "pacedrun.h"
#include "screenhack.h"

namespace {

using CLOCK = std::chrono::steady_clock;

void SLEEPUNTIL(int64_t DUE) {
    std::this_thread::sleep_until(CLOCK::time_point(std::chrono::microseconds(DUE)));
}

// The frame goes to the presenter, and comes back once it is on the window.
void SHOWFRAME() {
    char BYTE = 1;
    while (write(HACKINFO.FRAMEPIPE[1], &BYTE, 1) < 0 && errno == EINTR) {
    }
    while (read(HACKINFO.SHOWNPIPE[0], &BYTE, 1) != 1) {
    }
}

// The picture holds until the presenter or a signal ends the process.
[[noreturn]] void HOLD() {
    for (;;) SLEEPMS(1000);
}

// Unpaced: the tiles a slice painted go to the presenter without waiting
// for it, and it hears of them once until it takes them.
void PASSCHANGES() {
    if (PASSDIRTYTILES(HACKINFO.FRAMEDIRTY, HACKINFO.PASSEDTILES) == 0) return;
    if (HACKINFO.CHANGESSIGNALLED.exchange(-1) != 0) return;
    char BYTE = 1;
    while (write(HACKINFO.FRAMEPIPE[1], &BYTE, 1) < 0 && errno == EINTR) {
    }
}

[[noreturn]] void DRAWUNPACED(RUNSTATE& STATE, PACEDRUN& RUN) {
    for (;;) {
        RUNFRAME(STATE, RUN, &HACKINFO.FRAMEDIRTY);
        HACKINFO.STEPSDRAWN.store(RUN.STEPSDONE, std::memory_order_relaxed);
        PASSCHANGES();
        if (RUN.PHASE == PACEHOLDING) HOLD();
        if (RUN.PHASE == PACERESTING && HACKINFO.LINGER > 0) SLEEPMS(HACKINFO.LINGER * 1000);
    }
}

}  // namespace

void DRAWFRAMES(RUNSTATE& STATE) {
    NAMELOCATION("QZ_XScreenSaverKit", "DRAWFRAMES");
    if (HACKINFO.SPEED == 0) {
        PACEDRUN RUN = PACEDRUNFOR(0, HACKINFO.STEPS);
        DRAWUNPACED(STATE, RUN);
    }
    PACEDRUN RUN = PACEDRUNFOR(HACKINFO.SPEED, HACKINFO.STEPS);
    int64_t DUE = PACECLOCKMICROS();
    for (;;) {
        SLEEPUNTIL(DUE);
        RUNFRAME(STATE, RUN, &HACKINFO.FRAMEDIRTY);
        HACKINFO.STEPSDRAWN.store(RUN.STEPSDONE, std::memory_order_relaxed);
        SHOWFRAME();
        if (RUN.PHASE == PACEHOLDING) HOLD();
        DUE = NEXTFRAMEDUE(DUE, PACECLOCKMICROS(), FRAMEINTERVAL(RUN, HACKINFO.DELAY, HACKINFO.LINGER));
    }
}
