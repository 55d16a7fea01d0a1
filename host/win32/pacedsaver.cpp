#include "pacedsaver.h"

#include <windows.h>
#include <timeapi.h>

#include <new>

#include "canvas.h"
#include "dirtytiles.h"
#include "errorstate.h"
#include "pacedrun.h"
#include "programend.h"

std::atomic<uint8_t*> PACEDTILES{nullptr};

namespace {

constexpr int32_t QUIT = -1;
// The longest sleep of a wait between two looks at the quit flag.
constexpr int32_t QUITLOOKMS = 10;

void ENDWHENCLOSING(const std::atomic<int32_t>& ISCLOSING) {
    if (ISCLOSING.load() == QUIT) ENDPROGRAM(0);
}

// Waits until the steady clock reaches DUE, ending the process as soon as
// the quit flag reads -1. Each sleep is one of whole milliseconds: a wait
// for the rest of a millisecond in sleeps of nothing would keep a core
// busy with the clock.
void WAITUNTIL(int64_t DUE, const std::atomic<int32_t>& ISCLOSING) {
    for (;;) {
        ENDWHENCLOSING(ISCLOSING);
        const int32_t MS = WAITSLICEMS(DUE - PACECLOCKMICROS(), QUITLOOKMS);
        if (MS == 0) return;
        Sleep(static_cast<DWORD>(MS));
    }
}

// The grid of the tiles that a frame paints, and the bytes that hand them
// to the window thread; null when there is no memory for them, and the
// window then repaints the whole canvas.
DIRTYTILES* OPENPACEDTILES() {
    static DIRTYTILES GRID{};
    const CANVASSIZE SIZE = CANVASINFO();
    if (OPENDIRTYTILES(GRID, SIZE.WIDTH, SIZE.HEIGHT) != 0) return nullptr;
    auto* SHARED =
        new (std::nothrow) uint8_t[static_cast<size_t>(GRID.COLUMNS) * static_cast<size_t>(GRID.ROWS)]();
    if (SHARED == nullptr) {
        CLOSEDIRTYTILES(GRID);
        return nullptr;
    }
    PACEDTILES.store(SHARED, std::memory_order_release);
    return &GRID;
}

// One frame, its painted tiles handed to the window thread.
void PACEDFRAME(RUNSTATE& STATE, PACEDRUN& RUN, DIRTYTILES* GRID) {
    RUNFRAME(STATE, RUN, GRID);
    if (GRID != nullptr) PASSDIRTYTILES(*GRID, PACEDTILES.load(std::memory_order_relaxed));
}

}  // namespace

void RUNPACEDSAVER(RUNSTATE& STATE, const SAVERPACE& PACE, const std::atomic<int32_t>& ISCLOSING) {
    NAMELOCATION("QZ_ScreenSaverKit", "RUNPACEDSAVER");
    // Sleeps of a millisecond take a millisecond, not a tick of the
    // platform's default timer (about 15.6 ms).
    timeBeginPeriod(1);
    DIRTYTILES* const GRID = OPENPACEDTILES();
    if (PACE.SPEED == 0) {
        PACEDRUN RUN = PACEDRUNFOR(0, -1);
        for (;;) {
            PACEDFRAME(STATE, RUN, GRID);
            ENDWHENCLOSING(ISCLOSING);
            if (RUN.PHASE == PACERESTING) WAITUNTIL(PACECLOCKMICROS() + FRAMEINTERVAL(RUN, 0, PACE.LINGER), ISCLOSING);
        }
    }
    PACEDRUN RUN = PACEDRUNFOR(PACE.SPEED, -1);
    int64_t DUE = PACECLOCKMICROS();
    for (;;) {
        WAITUNTIL(DUE, ISCLOSING);
        PACEDFRAME(STATE, RUN, GRID);
        ENDWHENCLOSING(ISCLOSING);
        DUE = NEXTFRAMEDUE(DUE, PACECLOCKMICROS(), FRAMEINTERVAL(RUN, PACE.DELAY, PACE.LINGER));
    }
}
