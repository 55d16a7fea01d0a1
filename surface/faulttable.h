// The signals that the fault handlers catch and the error number that the
// abort report gives each. Shared by the per-platform fault handlers.
#pragma once
#include <csignal>
#include <cstdint>

#include "errornumbers.h"
#include "programend.h"

struct FAULTSIGNAL {
    int SIGNAL;
    int32_t ERRORNUMBER;
};

inline constexpr FAULTSIGNAL FAULTTABLE[] = {
    {SIGINT, ERRORINTERRUPTED},   {SIGILL, ERRORILLEGALINSTRUCTION}, {SIGFPE, ERRORFLOATINGPOINT},
    {SIGSEGV, ERRORSEGMENTATION}, {SIGTERM, ERRORTERMINATION},       {SIGABRT, ERRORABNORMALEND},
};

// The handler that both platforms install for every signal of the table:
// ends the process with the signal's error number. A signal that is not in
// the table is ignored.
inline void HANDLEFAULTSIGNAL(int SIGNAL) {
    for (const FAULTSIGNAL& FAULT : FAULTTABLE) {
        if (FAULT.SIGNAL == SIGNAL) ENDONFAULT(FAULT.ERRORNUMBER);
    }
}
