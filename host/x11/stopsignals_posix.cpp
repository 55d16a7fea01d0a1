#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "errorstate.h"
#include "hackinfo.h"
#include "screenhack.h"

namespace {

constexpr int STOPSIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

int STOPPIPEWRITE = -1;

// Async-signal-safe: one byte into the pipe that the presenter watches.
void ONSTOPSIGNAL(int SIGNAL) {
    static_cast<void>(SIGNAL);
    const int SAVED = errno;
    const char BYTE = 1;
    if (write(STOPPIPEWRITE, &BYTE, 1) < 0) {
        // A full pipe already holds a stop request.
    }
    errno = SAVED;
}

}  // namespace

void INSTALLSTOPSIGNALS() {
    NAMELOCATION("QZ_XScreenSaverKit", "INSTALLSTOPSIGNALS");
    int ENDS[2] = {-1, -1};
    if (pipe2(ENDS, O_CLOEXEC | O_NONBLOCK) != 0) FAILHACK(1, "cannot make a pipe for the stop signals");
    HACKINFO.STOPPIPE = ENDS[0];
    STOPPIPEWRITE = ENDS[1];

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
