// The program entry of velmora, the XScreenSaver display program.
#include "clock.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "limitedrun.h"
#include "processstart.h"
#include "random.h"
#include "runcycle.h"
#include "screenhack.h"

// The process ends inside the calls below, never by returning: --help, a
// bad option, a display or window that cannot be had end inside
// STARTSCREENHACK; the presenter thread ends it when the window closes or
// a stop signal comes; RUNCYCLE ends it once the quit flag reads -1.
int main(int argc, char** argv) {
    STARTPROCESS(argc, argv);
    NAMELOCATION("Velmora", "");
    SEEDRANDOM(TIMERSECONDS());
    static RUNSTATE STATE{};
    STARTSCREENHACK(argc, argv);
    if (HACKINFO.STEPS >= 0) RUNLIMITED(STATE, HACKINFO.ISCLOSING, HACKINFO.STEPS);
    RUNCYCLE(STATE, HACKINFO.ISCLOSING);
}
