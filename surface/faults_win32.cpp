#include <csignal>

#include <windows.h>

#include "errornumbers.h"
#include "faults.h"
#include "faulttable.h"
#include "programend.h"

namespace {

// Stack kept in reserve on every thread, so that the end's steps can run
// after a stack overflow. Not every Windows honours the guarantee (Wine
// does not), so a stack overflow also moves the end onto a reserve fiber
// with a stack of its own, made when the thread is prepared.
constexpr ULONG STACKGUARANTEE = 64 * 1024;
constexpr SIZE_T RESERVESTACKSIZE = 256 * 1024;

thread_local void* RESERVEFIBER = nullptr;
thread_local void* THREADFIBER = nullptr;

// Runs on the reserve fiber of the overflowed thread: same thread, same
// error state, fresh stack.
void WINAPI ENDAFTERSTACKOVERFLOW(void*) { ENDONFAULT(ERRORSEGMENTATION); }

// A stack overflow leaves too little stack even for the search of the
// thread's exception handlers, so it is taken first, before that search,
// and the end moves to the reserve fiber at once. Every other exception
// goes on its usual way.
LONG WINAPI HANDLESTACKOVERFLOW(EXCEPTION_POINTERS* EXCEPTION) {
    if (EXCEPTION->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW && RESERVEFIBER != nullptr) {
        SwitchToFiber(RESERVEFIBER);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The last resort for a processor fault on any thread: nothing else handled
// it, so it becomes the error number of its signal.
LONG WINAPI HANDLEUNHANDLEDFAULT(EXCEPTION_POINTERS* EXCEPTION) {
    switch (EXCEPTION->ExceptionRecord->ExceptionCode) {
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
            ENDONFAULT(ERRORSEGMENTATION);
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
            ENDONFAULT(ERRORILLEGALINSTRUCTION);
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
            ENDONFAULT(ERRORFLOATINGPOINT);
        default:
            return EXCEPTION_CONTINUE_SEARCH;
    }
}

}  // namespace

void INSTALLFAULTHANDLERS() {
    PREPARETHREADFORFAULTS();
    for (const FAULTSIGNAL& FAULT : FAULTTABLE) std::signal(FAULT.SIGNAL, HANDLEFAULTSIGNAL);
    AddVectoredExceptionHandler(1, HANDLESTACKOVERFLOW);
    SetUnhandledExceptionFilter(HANDLEUNHANDLEDFAULT);
}

void PREPARETHREADFORFAULTS() {
    ULONG GUARANTEE = STACKGUARANTEE;
    SetThreadStackGuarantee(&GUARANTEE);
    if (RESERVEFIBER != nullptr) return;
    THREADFIBER = ConvertThreadToFiber(nullptr);
    if (THREADFIBER == nullptr) return;
    RESERVEFIBER = CreateFiber(RESERVESTACKSIZE, ENDAFTERSTACKOVERFLOW, nullptr);
    if (RESERVEFIBER == nullptr) {
        ConvertFiberToThread();
        THREADFIBER = nullptr;
    }
}

void RELEASETHREADFAULTS() {
    if (RESERVEFIBER == nullptr) return;
    DeleteFiber(RESERVEFIBER);
    ConvertFiberToThread();
    RESERVEFIBER = nullptr;
    THREADFIBER = nullptr;
}
