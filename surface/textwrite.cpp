/*
 * Turns failed stream writes into a result the caller can check.
 */
#include "textwrite.h"

#include <csignal>

void IGNOREBROKENPIPES() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

int32_t WRITEWHOLETEXT(std::FILE* STREAM, const char* TEXT) {
    const int WRITTEN = std::fputs(TEXT, STREAM);
    // fputs may only fill the buffer, so a full disk can first show here.
    const int FLUSHED = std::fflush(STREAM);
    return WRITTEN < 0 || FLUSHED != 0 || std::ferror(STREAM) != 0 ? -1 : 0;
}
