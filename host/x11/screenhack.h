// The X11 host, module QZ_XScreenSaverKit: what binds the animation to
// XScreenSaver's conventions for a display program.
//
// STARTSCREENHACK (main thread, once): reads the command line; --help and a
// bad option end the process (exit 0 and 2). It opens the display, finds or
// makes the window (OPENHACKWINDOW), makes the canvas at the window's size
// (MAKEHACKCANVAS), starts the presenter thread and returns. From then on the
// main thread never calls the X server. A display that cannot be opened or
// a visual that velmora cannot draw on ends the process with exit code 1.
//
// PRESENTERTHREAD owns the connection once it runs: every 17 ms it puts
// the whole canvas onto the window (PRESENTFRAME), scaled when the window's
// size differs from the canvas's, and it reads the window's events. An
// event that ends velmora (EVENTENDSHACK), a stop signal (SIGTERM, SIGINT,
// SIGHUP) or the window found gone raises HACKINFO.ISCLOSING and ends the
// process with ENDPROGRAM(0) at once, whatever the animation is doing.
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
// stopping a display program, no longer give an abort report: each wakes
// the presenter, which ends the process in order with exit code 0. Real
// faults keep their report. SIGPIPE is ignored; a broken connection is
// noticed by the X library instead.
#pragma once
#include <cstdint>

void STARTSCREENHACK(int ARGC, char** ARGV);
void OPENHACKWINDOW(int32_t WHERE, uint32_t WINDOWID, const char* WINDOWFROM, int32_t WIDTH, int32_t HEIGHT);
void PRESENTERTHREAD(void* USERDATA);
void PRESENTFRAME();
void MAKEHACKCANVAS();
void MAKEFRAME(int32_t WIDTH, int32_t HEIGHT);
void INSTALLXERRORHANDLERS();
void INSTALLSTOPSIGNALS();

// Ends the process with a one-line message "velmora: TEXT" on standard error.
[[noreturn]] void FAILHACK(int32_t CODE, const char* TEXT);
