// The stop signals of a display program: SIGTERM, SIGINT and SIGHUP, by
// which an idle daemon (xscreensaver, swayidle), a session or a terminal
// ends it. They give no abort report: the program dies of the signal, as
// one that never caught it, so that whoever stopped it sees a normal end.
//
// RESTORESTOPSIGNALS gives each its default action (a program started with
// one ignored still stops by it) and ignores SIGPIPE: a connection to a
// display server that is gone is noticed by the write's result instead.
// Call it first, on the main thread, before any other thread starts.
// STOPSIGNALSET is the set of the three, for a host that blocks them and
// takes them with sigwait. DIEOFSTOPSIGNAL ends the process by SIGNAL with
// its default action, from any thread.
//
// POSIX.
#pragma once
#include <signal.h>

void RESTORESTOPSIGNALS();
sigset_t STOPSIGNALSET();
[[noreturn]] void DIEOFSTOPSIGNAL(int SIGNAL);
