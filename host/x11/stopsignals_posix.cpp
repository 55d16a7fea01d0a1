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

int STOPPIPEWRITE = -1;

// Async-signal-safe: the signal's number into the pipe that the stopper
// reads.
void ONSTOPSIGNAL(int SIGNAL) {
    const int SAVED = errno;
    const auto BYTE = static_cast<unsigned char>(SIGNAL);
    if (write(STOPPIPEWRITE, &BYTE, 1) < 0) {
        // A full pipe already holds a stop request.
    }
    errno = SAVED;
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
    kill(getpid(), SIGNAL);
    // Only a process that may not signal itself gets here.
    _exit(128 + SIGNAL);
}

// Waits for a stop signal; then the presenter lets go of what the server
// holds for velmora (its shared images, window, connection), for as long
// as the server takes but no longer than LETGOMS, and the process dies of
// the signal.
void STOPPERTHREAD(void* USERDATA) {
    NAMELOCATION("QZ_XScreenSaverKit", "STOPPERTHREAD");
    static_cast<void>(USERDATA);
    unsigned char SIGNAL = 0;
    while (read(HACKINFO.STOPPIPE, &SIGNAL, 1) != 1) {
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
    int32_t STOPENDS[2] = {-1, -1};
    MAKEPIPE(STOPENDS, O_NONBLOCK);
    HACKINFO.STOPPIPE = STOPENDS[0];
    STOPPIPEWRITE = STOPENDS[1];
    // The stopper blocks on its end of the pipe; the handler's end never does.
    fcntl(HACKINFO.STOPPIPE, F_SETFL, 0);
    MAKEPIPE(HACKINFO.LETGOPIPE, 0);
    MAKEPIPE(HACKINFO.LETGONEPIPE, 0);
    MAKEPIPE(HACKINFO.FRAMEPIPE, 0);
    MAKEPIPE(HACKINFO.SHOWNPIPE, 0);
    if (STARTTHREAD(STOPPERTHREAD, nullptr, 0) == nullptr) FAILHACK(1, "cannot start the stopper thread");

    struct sigaction ACTION {};
    ACTION.sa_handler = ONSTOPSIGNAL;
    sigemptyset(&ACTION.sa_mask);
    ACTION.sa_flags = SA_RESTART;
    for (const int SIGNAL : STOPSIGNALS) sigaction(SIGNAL, &ACTION, nullptr);

    struct sigaction IGNORE {};
    IGNORE.sa_handler = SIG_IGN;
    sigemptyset(&IGNORE.sa_mask);
    sigaction(SIGPIPE, &IGNORE, nullptr);
}
