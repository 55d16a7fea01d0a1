/*
 * Sets how the process reacts to the stop signals and to SIGPIPE, with one table of signals behind
 * both the reset and the set for sigwait, so the two cannot drift apart.
 */
#include "stopsignals.h"

#include <unistd.h>

namespace {

constexpr int STOPSIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

void SETACTION(int SIGNAL, void (*HANDLER)(int)) {
    struct sigaction ACTION {};
    ACTION.sa_handler = HANDLER;
    sigemptyset(&ACTION.sa_mask);
    sigaction(SIGNAL, &ACTION, nullptr);
}

}  // namespace

void RESTORESTOPSIGNALS() {
    for (const int SIGNAL : STOPSIGNALS) SETACTION(SIGNAL, SIG_DFL);
    SETACTION(SIGPIPE, SIG_IGN);
}

sigset_t STOPSIGNALSET() {
    sigset_t SET;
    sigemptyset(&SET);
    for (const int SIGNAL : STOPSIGNALS) sigaddset(&SET, SIGNAL);
    return SET;
}

void DIEOFSTOPSIGNAL(int SIGNAL) {
    // The default action goes in before unblocking, because a pending SIGNAL is delivered as soon
    // as the mask opens.
    SETACTION(SIGNAL, SIG_DFL);
    sigset_t UNBLOCK;
    sigemptyset(&UNBLOCK);
    sigaddset(&UNBLOCK, SIGNAL);
    pthread_sigmask(SIG_UNBLOCK, &UNBLOCK, nullptr);
    raise(SIGNAL);
    // Only a thread that may not signal itself gets here.
    _exit(128 + SIGNAL);
}
