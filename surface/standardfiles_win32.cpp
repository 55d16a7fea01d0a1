#include "standardfiles.h"

#include <windows.h>

#include <cstdio>

namespace {

bool ISVALIDHANDLE(HANDLE H) {
    DWORD FLAGS = 0;
    return H != nullptr && H != INVALID_HANDLE_VALUE && GetHandleInformation(H, &FLAGS) != 0;
}

}  // namespace

int32_t OPENSTANDARDFILES() {
    const DWORD WHICH[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    FILE* const STREAMS[3] = {stdin, stdout, stderr};
    for (int K = 0; K < 3; ++K) {
        if (ISVALIDHANDLE(GetStdHandle(WHICH[K]))) continue;
        // The C runtime's stream first: it takes its own handle on NUL,
        // which then becomes the platform's standard handle too, so that a
        // handle value that was not valid here is never written to.
        if (std::freopen("NUL", K == 0 ? "r" : "w", STREAMS[K]) == nullptr) return -1;
        const HANDLE NUL = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(STREAMS[K])));
        if (!ISVALIDHANDLE(NUL) || SetStdHandle(WHICH[K], NUL) == 0) return -1;
    }
    return 0;
}
