#include <csignal>

#include <windows.h>

#include "faults.h"
#include "programend.h"

namespace {

struct FAULTSIGNAL {
    int SIGNAL;
    int32_t ERRORNUMBER;
};

constexpr FAULTSIGNAL FAULTTABLE[] = {
    {SIGINT, 9}, {SIGILL, 10}, {SIGFPE, 11}, {SIGSEGV, 12}, {SIGTERM, 13}, {SIGABRT, 14},
};

// Stack kept in reserve on every thread, so that the end's steps can run
// after a stack overflow.
constexpr ULONG STACKGUARANTEE = 64 * 1024;

void HANDLESIGNAL(int SIGNAL) {
    for (const FAULTSIGNAL& FAULT : FAULTTABLE) {
        if (FAULT.SIGNAL == SIGNAL) ENDONFAULT(FAULT.ERRORNUMBER);
    }
}

// The last resort for a processor fault on any thread: nothing else handled
// it, so it becomes the error number of its signal.
LONG WINAPI HANDLEUNHANDLEDFAULT(EXCEPTION_POINTERS* EXCEPTION) {
    switch (EXCEPTION->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
            ENDONFAULT(12);
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
            ENDONFAULT(10);
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
            ENDONFAULT(11);
        default:
            return EXCEPTION_CONTINUE_SEARCH;
    }
}

}  // namespace

void INSTALLFAULTHANDLERS() {
    PREPARETHREADFORFAULTS();
    for (const FAULTSIGNAL& FAULT : FAULTTABLE) std::signal(FAULT.SIGNAL, HANDLESIGNAL);
    SetUnhandledExceptionFilter(HANDLEUNHANDLEDFAULT);
}

void PREPARETHREADFORFAULTS() {
    ULONG GUARANTEE = STACKGUARANTEE;
    SetThreadStackGuarantee(&GUARANTEE);
}

void RELEASETHREADFAULTS() {}
