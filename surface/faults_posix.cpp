#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <signal.h>

#include "faults.h"
#include "faulttable.h"

namespace {

// Large enough for the end's steps (hook, static destruction, report) to run
// on it after a stack overflow.
constexpr size_t ALTERNATESTACKSIZE = 256 * 1024;

thread_local void* ALTERNATESTACK = nullptr;

}  // namespace

void INSTALLFAULTHANDLERS() {
    PREPARETHREADFORFAULTS();
    struct sigaction ACTION {};
    ACTION.sa_handler = HANDLEFAULTSIGNAL;
    sigemptyset(&ACTION.sa_mask);
    // SA_NODEFER: a second fault during the end reaches the handler again,
    // which then finishes at once, instead of the system killing the process
    // without a report.
    ACTION.sa_flags = SA_ONSTACK | SA_NODEFER;
    for (const FAULTSIGNAL& FAULT : FAULTTABLE) sigaction(FAULT.SIGNAL, &ACTION, nullptr);
}

void PREPARETHREADFORFAULTS() {
    if (ALTERNATESTACK != nullptr) return;
    const size_t SIZE = std::max<size_t>(ALTERNATESTACKSIZE, SIGSTKSZ);
    void* STACK = std::malloc(SIZE);
    if (STACK == nullptr) return;
    stack_t ALTERNATE{};
    ALTERNATE.ss_sp = STACK;
    ALTERNATE.ss_size = SIZE;
    if (sigaltstack(&ALTERNATE, nullptr) != 0) {
        std::free(STACK);
        return;
    }
    ALTERNATESTACK = STACK;
}

void RELEASETHREADFAULTS() {
    if (ALTERNATESTACK == nullptr) return;
    stack_t ALTERNATE{};
    ALTERNATE.ss_flags = SS_DISABLE;
    sigaltstack(&ALTERNATE, nullptr);
    std::free(ALTERNATESTACK);
    ALTERNATESTACK = nullptr;
}
