#include <cstdio>
#include <cstdlib>
#include <string>

#include "errorstate.h"
#include "hackinfo.h"
#include "hackoptions.h"
#include "programend.h"
#include "random.h"
#include "screenhack.h"
#include "thread.h"

void STARTSCREENHACK(int ARGC, char** ARGV) {
    NAMELOCATION("QZ_XScreenSaverKit", "STARTSCREENHACK");
    // First, so that a stop request during the start is not a fault.
    INSTALLSTOPSIGNALS();

    HACKOPTIONS OPTIONS;
    std::string MESSAGE;
    const int32_t VERDICT = PARSEHACKOPTIONS(ARGC, ARGV, std::getenv("XSCREENSAVER_WINDOW"), OPTIONS, MESSAGE);
    if (VERDICT == OPTIONSHELP) {
        std::fputs(HACKUSAGE, stdout);
        std::fflush(stdout);
        ENDPROGRAM(0);
    }
    if (VERDICT != OPTIONSRUN) FAILHACK(2, MESSAGE.c_str());
    // The clock seeded the generator already; no draw has been made yet.
    if (OPTIONS.HASSEED != 0) SEEDRANDOM(OPTIONS.SEED);
    HACKINFO.STEPS = OPTIONS.STEPS;

    INSTALLXERRORHANDLERS();
    HACKINFO.DISPLAY = XOpenDisplay(OPTIONS.DISPLAYNAME.empty() ? nullptr : OPTIONS.DISPLAYNAME.c_str());
    if (HACKINFO.DISPLAY == nullptr) {
        const std::string NAME = OPTIONS.DISPLAYNAME.empty() ? XDisplayName(nullptr) : OPTIONS.DISPLAYNAME;
        if (NAME.empty()) FAILHACK(1, "no X display to open: DISPLAY is not set (or give -display NAME)");
        FAILHACK(1, ("cannot open the X display \"" + NAME + "\"").c_str());
    }
    OPENHACKWINDOW(OPTIONS.WHERE, OPTIONS.WINDOWID, OPTIONS.WINDOWFROM.c_str(), OPTIONS.WIDTH, OPTIONS.HEIGHT);

    int MAJOR = 0, MINOR = 0;
    Bool PIXMAPS = False;
    HACKINFO.HASSHM = XShmQueryVersion(HACKINFO.DISPLAY, &MAJOR, &MINOR, &PIXMAPS) != False ? -1 : 0;
    MAKEHACKCANVAS();
    XFlush(HACKINFO.DISPLAY);

    // Every field the presenter reads is written above; from here on only
    // the presenter calls the X server.
    if (STARTTHREAD(PRESENTERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the presenter thread");
}
