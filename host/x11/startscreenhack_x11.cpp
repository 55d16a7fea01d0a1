#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "clockseed.h"
#include "commandanswer.h"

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
    const int32_t VERDICT = PARSEHACKOPTIONS(HACKX11, ARGC, ARGV, std::getenv("XSCREENSAVER_WINDOW"), OPTIONS, MESSAGE);
    if (VERDICT == OPTIONSHELP) ANSWERHELP(HACKX11);
    if (VERDICT != OPTIONSRUN) ANSWERBADOPTIONS(HACKX11, MESSAGE.c_str());
    // No draw has been made yet. Without -seed, a clock finer than whole
    // seconds and the process id: two heads started together differ.
    if (OPTIONS.HASSEED != 0) {
        SEEDRANDOM(OPTIONS.SEED);
    } else {
        SEEDRANDOM(PROCESSCLOCKSEED());
    }
    HACKINFO.STEPS = OPTIONS.STEPS;
    HACKINFO.DELAY = OPTIONS.DELAY;
    HACKINFO.SPEED = OPTIONS.SPEED;
    HACKINFO.LINGER = OPTIONS.LINGER;
    HACKINFO.SHOWFPS = OPTIONS.SHOWFPS;
    // For tests: the process stops itself (SIGSTOP) once this many frames
    // are on the window, so that a test sees exactly those frames' steps.
    const char* STOPAFTER = std::getenv("VELMORA_TEST_STOP_FRAMES");
    if (STOPAFTER != nullptr) HACKINFO.STOPAFTERFRAMES = std::strtoll(STOPAFTER, nullptr, 10);

    INSTALLXERRORHANDLERS();
    HACKINFO.DISPLAY = XOpenDisplay(OPTIONS.DISPLAYNAME.empty() ? nullptr : OPTIONS.DISPLAYNAME.c_str());
    if (HACKINFO.DISPLAY == nullptr) {
        const std::string NAME = OPTIONS.DISPLAYNAME.empty() ? XDisplayName(nullptr) : OPTIONS.DISPLAYNAME;
        if (NAME.empty()) FAILHACK(1, "no X display to open: DISPLAY is not set (or give -display NAME)");
        FAILHACK(1, ("cannot open the X display \"" + NAME + "\"").c_str());
    }
    OPENHACKWINDOW(OPTIONS.WHERE, OPTIONS.WINDOWID, OPTIONS.WINDOWFROM.c_str(), OPTIONS.WIDTH, OPTIONS.HEIGHT,
                   OPTIONS.VISUALKIND, OPTIONS.VISUALID);

    HACKINFO.HASSHM = QUERYSHM();
    MAKEHACKCANVAS();
    if (OPENDIRTYTILES(HACKINFO.FRAMEDIRTY, HACKINFO.CANVASWIDTH, HACKINFO.CANVASHEIGHT) != 0) {
        FAILHACK(1, "no memory for the list of what each frame paints");
    }
    HACKINFO.RECTS = new (std::nothrow) DIRTYRECT[static_cast<size_t>(DIRTYRECTSMAX(HACKINFO.FRAMEDIRTY))];
    if (HACKINFO.RECTS == nullptr) FAILHACK(1, "no memory for the list of what each frame paints");
    if (HACKINFO.SPEED == 0) {
        const DIRTYTILES& GRID = HACKINFO.FRAMEDIRTY;
        HACKINFO.PASSEDTILES = new (std::nothrow) uint8_t[static_cast<size_t>(GRID.COLUMNS) * GRID.ROWS]();
        if (HACKINFO.PASSEDTILES == nullptr ||
            OPENDIRTYTILES(HACKINFO.TAKENDIRTY, HACKINFO.CANVASWIDTH, HACKINFO.CANVASHEIGHT) != 0) {
            FAILHACK(1, "no memory for the list of what each frame paints");
        }
    }
    if (HACKINFO.SHOWFPS != 0) HACKINFO.FONT = XLoadQueryFont(HACKINFO.DISPLAY, "fixed");
    if (HACKINFO.FONT != nullptr) XSetFont(HACKINFO.DISPLAY, HACKINFO.GC, HACKINFO.FONT->fid);
    XFlush(HACKINFO.DISPLAY);

    // Every field the presenter reads is written above; from here on only
    // the presenter calls the X server.
    HACKINFO.PRESENTERRUNNING.store(-1);
    if (STARTTHREAD(PRESENTERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the presenter thread");
}
