// The program entry of velmora.scr.
#include <atomic>

#include "clock.h"
#include "errorstate.h"
#include "pacedsaver.h"
#include "processstart.h"
#include "random.h"
#include "runcycle.h"
#include "saverinfo.h"
#include "screensaverkit.h"

// The process ends inside the calls below, never by returning: a settings
// request and a saver that cannot show itself end inside STARTSCREENSAVER
// (exit code 0), a canvas that cannot be made there too (abort report, 1),
// a failed window class registration on the window thread (0), and the
// closed saver in RUNCYCLE, or in RUNPACEDSAVER when the user chose a pace,
// once the quit flag reads -1 (0).
int main(int argc, char** argv) {
    STARTPROCESS(argc, argv);
    NAMELOCATION("Velmora", "");
    SEEDRANDOM(TIMERSECONDS());
    static RUNSTATE STATE{};
    STARTSCREENSAVER();
    const SAVERPACE PACE = READPACE();
    if (PACE.PACED != 0) RUNPACEDSAVER(STATE, PACE, SAVERINFO.ISCLOSING);
    RUNCYCLE(STATE, SAVERINFO.ISCLOSING);
}
