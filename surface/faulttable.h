// The signals that the fault handlers catch and the error number that the
// abort report gives each. Shared by the per-platform fault handlers.
#pragma once
#include <csignal>
#include <cstdint>

struct FAULTSIGNAL {
    int SIGNAL;
    int32_t ERRORNUMBER;
};

inline constexpr FAULTSIGNAL FAULTTABLE[] = {
    {SIGINT, 9}, {SIGILL, 10}, {SIGFPE, 11}, {SIGSEGV, 12}, {SIGTERM, 13}, {SIGABRT, 14},
};
