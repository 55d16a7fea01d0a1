// The program entry of velmora, the XScreenSaver display program.
#include "clock.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "processstart.h"
#include "random.h"
#include "runcycle.h"
#include "screenhack.h"
#include "standardfiles.h"

// The process ends inside the calls below, never by returning: --help, a
// bad option, a display or window that cannot be had end inside
// STARTSCREENHACK; the presenter thread ends it when the window closes, the
// stopper thread when a stop signal comes.
// Descriptors 0, 1 and 2 are opened on /dev/null first where they were
// closed, so that the connection to the X server never takes one and no
// message goes into it.
int main(int argc, char** argv) {
    if (OPENSTANDARDFILES() != 0) return 1;
    STARTPROCESS(argc, argv);
    NAMELOCATION("Velmora", "");
    SEEDRANDOM(TIMERSECONDS());
    static RUNSTATE STATE{};
    STARTSCREENHACK(argc, argv);
    DRAWFRAMES(STATE);
}
