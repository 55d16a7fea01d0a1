#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "errorstate.h"
#include "hackinfo.h"
#include "screenhack.h"
#include "thread.h"

namespace {

constexpr int STOPSIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// How long the presenter may take to let go of the server's resources: a
// server that is stopped or grabbed by another client never answers.
constexpr int LETGOMS = 300;

sigset_t STOPSET() {
    sigset_t SET;
    sigemptyset(&SET);
    for (const int SIGNAL : STOPSIGNALS) sigaddset(&SET, SIGNAL);
    return SET;
}

void MAKEPIPE(int32_t* ENDS, int FLAGS) {
    int MADE[2] = {-1, -1};
    if (pipe2(MADE, O_CLOEXEC | FLAGS) != 0) FAILHACK(1, "cannot make a pipe");
    ENDS[0] = MADE[0];
    ENDS[1] = MADE[1];
}

// The process ends by SIGNAL itself, with the signal's default action, as
// a display program that never caught it: the daemon then logs a normal end.
[[noreturn]] void DIEOF(int SIGNAL) {
    struct sigaction DEFAULT {};
    DEFAULT.sa_handler = SIG_DFL;
    sigemptyset(&DEFAULT.sa_mask);
    sigaction(SIGNAL, &DEFAULT, nullptr);
    sigset_t UNBLOCK;
    sigemptyset(&UNBLOCK);
    sigaddset(&UNBLOCK, SIGNAL);
    pthread_sigmask(SIG_UNBLOCK, &UNBLOCK, nullptr);
    raise(SIGNAL);
    // Only a thread that may not signal itself gets here.
    _exit(128 + SIGNAL);
}

// Waits for a stop signal; then the presenter lets go of what the server
// holds for velmora (its shared images, window, connection), for as long
// as the server takes but no longer than LETGOMS, and the process dies of
// the signal. The stop signals are blocked in every thread and taken here
// by sigwait, so no handler runs on a thread that waits for the server,
// where a runtime that defers handlers (ThreadSanitizer's) would hold the
// signal until the server answers.
void STOPPERTHREAD(void* USERDATA) {
    NAMELOCATION("QZ_XScreenSaverKit", "STOPPERTHREAD");
    static_cast<void>(USERDATA);
    const sigset_t STOPS = STOPSET();
    int SIGNAL = 0;
    while (sigwait(&STOPS, &SIGNAL) != 0) {
    }
    HACKINFO.ISCLOSING.store(-1);
    if (HACKINFO.PRESENTERRUNNING.load() != 0) {
        const char BYTE = 1;
        if (write(HACKINFO.LETGOPIPE[1], &BYTE, 1) == 1) {
            pollfd GONE{HACKINFO.LETGONEPIPE[0], POLLIN, 0};
            while (poll(&GONE, 1, LETGOMS) < 0 && errno == EINTR) {
            }
        }
    }
    DIEOF(SIGNAL);
}

}  // namespace

void INSTALLSTOPSIGNALS() {
    NAMELOCATION("QZ_XScreenSaverKit", "INSTALLSTOPSIGNALS");
    // Blocked before any other thread starts, so that every thread inherits
    // the mask; their default action is restored, so that a stop signal
    // that velmora was started with ignored stops it all the same.
    struct sigaction DEFAULT {};
    DEFAULT.sa_handler = SIG_DFL;
    sigemptyset(&DEFAULT.sa_mask);
    for (const int SIGNAL : STOPSIGNALS) sigaction(SIGNAL, &DEFAULT, nullptr);
    const sigset_t STOPS = STOPSET();
    pthread_sigmask(SIG_BLOCK, &STOPS, nullptr);
    MAKEPIPE(HACKINFO.LETGOPIPE, 0);
    MAKEPIPE(HACKINFO.LETGONEPIPE, 0);
    MAKEPIPE(HACKINFO.FRAMEPIPE, 0);
    MAKEPIPE(HACKINFO.SHOWNPIPE, 0);
    if (STARTTHREAD(STOPPERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the stopper thread");

    struct sigaction IGNORE {};
    IGNORE.sa_handler = SIG_IGN;
    sigemptyset(&IGNORE.sa_mask);
    sigaction(SIGPIPE, &IGNORE, nullptr);
}
