#include "commandanswer.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "hackoptions.h"
#include "screenhack.h"

namespace {

// The server is gone (or the connection broke): the X library cannot go on,
// and a handler that returned would let it end the process its own way.
int ONLOSTCONNECTION(::Display* DISPLAY) {
    NAMELOCATION("QZ_XScreenSaverKit", "ONLOSTCONNECTION");
    static_cast<void>(DISPLAY);
    FAILHACK(1, "lost the connection to the X server");
}

// Called for every protocol error, on the thread whose request caused it.
// It may not call the X library; it only takes note.
int ONPROTOCOLERROR(::Display* DISPLAY, XErrorEvent* ERROR) {
    NAMELOCATION("QZ_XScreenSaverKit", "ONPROTOCOLERROR");
    static_cast<void>(DISPLAY);
    HACKINFO.XERRORCODE = ERROR->error_code;
    // A window destroyed between two frames: its DestroyNotify may never
    // reach velmora (it did not make the window), so the failed drawing is
    // how it learns.
    if (HACKINFO.WINDOW != 0 && ERROR->resourceid == HACKINFO.WINDOW &&
        (ERROR->error_code == BadWindow || ERROR->error_code == BadDrawable)) {
        HACKINFO.WINDOWGONE = -1;
    }
    return 0;
}

}  // namespace

void INSTALLXERRORHANDLERS() {
    NAMELOCATION("QZ_XScreenSaverKit", "INSTALLXERRORHANDLERS");
    XSetIOErrorHandler(ONLOSTCONNECTION);
    XSetErrorHandler(ONPROTOCOLERROR);
}

void FAILHACK(int32_t CODE, const char* TEXT) {
    NAMELOCATION("QZ_XScreenSaverKit", "FAILHACK");
    MARKPENDINGSEGMENT();
    FAILDISPLAYPROGRAM(HACKX11, CODE, TEXT);
}
