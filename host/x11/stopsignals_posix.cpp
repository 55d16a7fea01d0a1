#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "errorstate.h"
#include "hackinfo.h"
#include "screenhack.h"
#include "stopsignals.h"
#include "thread.h"

namespace {

// How long the presenter may take to let go of the server's resources: a
// server that is stopped or grabbed by another client never answers.
constexpr int LETGOMS = 300;

void MAKEPIPE(int32_t* ENDS, int FLAGS) {
    int MADE[2] = {-1, -1};
    if (pipe2(MADE, O_CLOEXEC | FLAGS) != 0) FAILHACK(1, "cannot make a pipe");
    ENDS[0] = MADE[0];
    ENDS[1] = MADE[1];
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
    const sigset_t STOPS = STOPSIGNALSET();
    int SIGNAL = 0;
    while (sigwait(&STOPS, &SIGNAL) != 0) {
    }
    MARKPENDINGSEGMENT();
    HACKINFO.ISCLOSING.store(-1);
    if (HACKINFO.PRESENTERRUNNING.load() != 0) {
        const char BYTE = 1;
        if (write(HACKINFO.LETGOPIPE[1], &BYTE, 1) == 1) {
            pollfd GONE{HACKINFO.LETGONEPIPE[0], POLLIN, 0};
            while (poll(&GONE, 1, LETGOMS) < 0 && errno == EINTR) {
            }
        }
    }
    DIEOFSTOPSIGNAL(SIGNAL);
}

}  // namespace

void INSTALLSTOPSIGNALS() {
    NAMELOCATION("QZ_XScreenSaverKit", "INSTALLSTOPSIGNALS");
    // Blocked before any other thread starts, so that every thread inherits
    // the mask.
    RESTORESTOPSIGNALS();
    const sigset_t STOPS = STOPSIGNALSET();
    pthread_sigmask(SIG_BLOCK, &STOPS, nullptr);
    MAKEPIPE(HACKINFO.LETGOPIPE, 0);
    MAKEPIPE(HACKINFO.LETGONEPIPE, 0);
    MAKEPIPE(HACKINFO.FRAMEPIPE, 0);
    MAKEPIPE(HACKINFO.SHOWNPIPE, 0);
    if (STARTTHREAD(STOPPERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the stopper thread");
}
