#include <windows.h>

#include "processexit.h"

namespace {

// The saver is a GUI program, which Windows starts without standard error
// unless one is inherited or redirected. Started from a console, it then
// writes to that console, so the user who started it there still reads it.
HANDLE ERRORDESTINATION() {
    const HANDLE OWN = GetStdHandle(STD_ERROR_HANDLE);
    if (OWN != nullptr && OWN != INVALID_HANDLE_VALUE) return OWN;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
    return CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

}  // namespace

// Written to the handle itself: the C runtime's text mode would turn every
// line feed into carriage return and line feed.
void WRITESTANDARDERROR(const char* TEXT, size_t LENGTH) {
    const HANDLE ERROROUTPUT = ERRORDESTINATION();
    if (ERROROUTPUT == nullptr || ERROROUTPUT == INVALID_HANDLE_VALUE) return;
    while (LENGTH > 0) {
        DWORD WRITTEN = 0;
        const DWORD CHUNK = LENGTH > 65536 ? 65536 : static_cast<DWORD>(LENGTH);
        if (!WriteFile(ERROROUTPUT, TEXT, CHUNK, &WRITTEN, nullptr) || WRITTEN == 0) return;
        TEXT += WRITTEN;
        LENGTH -= WRITTEN;
    }
}

// TerminateProcess rather than ExitProcess: no library detach code runs, so
// an end that starts inside a fault cannot hang on a lock that the faulting
// thread holds.
void EXITNOW(int32_t CODE) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(CODE));
    ExitProcess(static_cast<UINT>(CODE));
}
