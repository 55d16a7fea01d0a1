// The X11 host, module QZ_XScreenSaverKit: what binds the animation to
// XScreenSaver's conventions for a display program.
//
// STARTSCREENHACK (main thread, once): reads the command line; --help and a
// bad option end the process (exit 0 and 2). It opens the display, finds or
// makes the window (OPENHACKWINDOW), makes the canvas at the window's size
// (MAKEHACKCANVAS), starts the presenter thread and returns. From then on the
// main thread never calls the X server. A display that cannot be opened or
// a window whose visual velmora cannot draw on ends the process with exit
// code 1; a -visual that names no visual it can draw on, with exit code 2,
// as any bad option. Without -seed it seeds the animation from a clock
// finer than seconds mixed with the process id (CLOCKSEED).
//
// DRAWFRAMES (main thread, never returns) runs the animation. Paced (a
// speed of 1 or more): a frame every DELAY microseconds, each of SPEED
// steps (RUNFRAME), handed to the presenter with the tiles it painted and
// waited for until it is on the window; the finished picture rests LINGER
// seconds. Unpaced (speed 0): steps as fast as they go, the rest, and the
// white pass at once.
//
// PRESENTERTHREAD owns the connection once it runs. Paced, it puts onto the
// window what each frame painted (PRESENTRECTS) and nothing while the
// picture rests; unpaced, what the animation painted since the last frame,
// at most once every DELAY microseconds, and nothing, asleep, while
// nothing changes. After an Expose or a resize it puts the whole window.
// The canvas is scaled when the window's size differs from the canvas's.
// It reads the window's events: an event that ends velmora
// (EVENTENDSHACK) or the window found gone raises HACKINFO.ISCLOSING and
// ends the process with ENDPROGRAM(0) at once, whatever the animation is
// doing. With -fps it draws the rates over the window's bottom-left corner.
//
// MAKEHACKCANVAS makes the canvas at the window's size: inside a segment
// shared with the server where MIT-SHM is offered and the server's pixels
// are the canvas's words, so that a frame of the canvas's size is put
// straight from the canvas; an ordinary canvas otherwise. A canvas that
// cannot be made (no memory for it) raises error 1 "illegal function call"
// at line 71 of QZ_XScreenSaverKit::MAKEHACKCANVAS: the abort report, exit
// code 1. Main thread,
// once, before the presenter starts.
//
// DROPFRAME gives the frame, its shared segment and its scale maps back;
// the next put that needs a frame makes one again. Presenter thread.
//
// MARKPENDINGSEGMENT marks for removal a shared segment that MAKESHMIMAGE
// has made and not yet marked, while the server is still to attach it:
// the stop signals and FAILHACK call it, so that a process that ends then
// leaves no segment behind. Any thread.
//
// QUERYSHM: -1 when the server offers MIT-SHM, else 0; asked quietly, with
// no warning from the X library on a server without it.
//
// MAKEFRAME gives the frame into which the presenter copies the picture
// when it cannot put the canvas straight (another size, another pixel
// layout, no MIT-SHM) the window's current size: an MIT-SHM image where the
// server offers it, a plain image otherwise; null when there is no memory.
// Presenter thread.
//
// INSTALLXERRORHANDLERS: a lost connection writes one line to standard
// error and ends the process with exit code 1; a protocol error is noted
// in HACKINFO (XERRORCODE, WINDOWGONE) and never ends the process itself.
//
// INSTALLSTOPSIGNALS: SIGTERM, SIGINT and SIGHUP, the daemon's ways of
// stopping a display program, give no abort report: a stopper thread has
// the presenter let go of the server's resources (LETGOOFSERVER), waiting
// no longer than a moment for a server that does not answer, and the
// process then dies of the signal, as a display program that never caught
// it. Real faults keep their report. SIGPIPE is ignored; a broken
// connection is noticed by the X library instead.
#pragma once
#include <cstdint>

#include "dirtytiles.h"
#include "runcycle.h"

void STARTSCREENHACK(int ARGC, char** ARGV);
void OPENHACKWINDOW(int32_t WHERE, uint32_t WINDOWID, const char* WINDOWFROM, int32_t WIDTH, int32_t HEIGHT,
                    int32_t VISUALKIND, uint32_t VISUALID);
[[noreturn]] void DRAWFRAMES(RUNSTATE& STATE);
void PRESENTERTHREAD(void* USERDATA);
void PRESENTFRAME();
void PRESENTRECTS(const DIRTYRECT* RECTS, int32_t COUNT);
[[noreturn]] void LETGOOFSERVER();
int32_t QUERYSHM();
void MAKEHACKCANVAS();
void MAKEFRAME(int32_t WIDTH, int32_t HEIGHT);
void DROPFRAME();
void MARKPENDINGSEGMENT();
void INSTALLXERRORHANDLERS();
void INSTALLSTOPSIGNALS();

// Ends the process with a one-line message "velmora: TEXT" on standard error.
[[noreturn]] void FAILHACK(int32_t CODE, const char* TEXT);
