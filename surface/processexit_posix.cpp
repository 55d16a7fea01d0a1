/*
 * Unbuffered write calls carry the text out, and _exit skips atexit handlers and static
 * destructors.
 */
#include <cerrno>

#include <unistd.h>

#include "processexit.h"

void WRITESTANDARDERROR(const char* TEXT, size_t LENGTH) {
    while (LENGTH > 0) {
        const ssize_t WRITTEN = write(STDERR_FILENO, TEXT, LENGTH);
        // Interrupted before any byte went out: retry.
        if (WRITTEN < 0 && errno == EINTR) continue;
        if (WRITTEN <= 0) return;
        TEXT += WRITTEN;
        LENGTH -= static_cast<size_t>(WRITTEN);
    }
}

void EXITNOW(int32_t CODE) { _exit(CODE); }
