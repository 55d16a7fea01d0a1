#include "standardfiles.h"

#include <fcntl.h>
#include <io.h>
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
    for (int K = 0; K < 3; ++K) {
        if (ISVALIDHANDLE(GetStdHandle(WHICH[K]))) continue;
        // The platform's standard handle and the C runtime's descriptor K
        // both lead to NUL from here on, so that a handle value that was not
        // valid here is never written to.
        const HANDLE NUL = CreateFileA("NUL", K == 0 ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
        if (NUL == INVALID_HANDLE_VALUE || SetStdHandle(WHICH[K], NUL) == 0) return -1;
        const int NUMBER = _open_osfhandle(reinterpret_cast<intptr_t>(NUL), K == 0 ? _O_RDONLY : _O_WRONLY);
        if (NUMBER < 0) return -1;
        if (NUMBER != K && _dup2(NUMBER, K) != 0) return -1;
#ifndef _UCRT
        // msvcrt gives a stream that started without its handle the number
        // -2, and freopen cannot revive such a stream: it is pointed at its
        // descriptor, which now leads to NUL.
        FILE* const STREAMS[3] = {stdin, stdout, stderr};
        STREAMS[K]->_file = K;
#endif
    }
    return 0;
}
