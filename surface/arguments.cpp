#include "arguments.h"

namespace {

// The process's own argument vector: it lives until the process ends and
// has nothing to destroy, so a thread that still runs during the end can
// never see it freed.
int32_t COUNT = 0;
char** VALUES = nullptr;

}  // namespace

void STOREARGUMENTS(int ARGC, char** ARGV) {
    COUNT = ARGV != nullptr && ARGC > 0 ? ARGC : 0;
    VALUES = ARGV;
}

std::string COMMANDARG(int32_t N) {
    if (N < 0 || N >= COUNT || VALUES[N] == nullptr) return std::string();
    return std::string(VALUES[N]);
}
