#include <windows.h>

#include "processexit.h"

// Written to the handle itself: the C runtime's text mode would turn every
// line feed into carriage return and line feed.
void WRITESTANDARDERROR(const char* TEXT, size_t LENGTH) {
    const HANDLE ERROROUTPUT = GetStdHandle(STD_ERROR_HANDLE);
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
