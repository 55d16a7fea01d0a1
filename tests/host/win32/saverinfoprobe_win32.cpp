// A program around the host's own SAVERINFO record, run as a child by the
// saverinfo end test. Its first argument chooses how the process ends; the
// release of the record's class-name text shows as "[name released]" on
// standard output, written by the replaced operator delete[].
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "errorstate.h"
#include "processstart.h"
#include "programend.h"
#include "saverinfo.h"

namespace {

char* volatile CLASSNAMETEXT = nullptr;

void NOTERELEASE(void* BLOCK) {
    if (BLOCK != nullptr && BLOCK == CLASSNAMETEXT) {
        std::fputs("[name released]", stdout);
        std::fflush(stdout);
    }
}

__attribute__((noinline)) void WRITETHROUGHNULL() {
    volatile int32_t* volatile TARGET = nullptr;
    *TARGET = 1;
}

}  // namespace

void operator delete[](void* BLOCK) noexcept {
    NOTERELEASE(BLOCK);
    std::free(BLOCK);
}

void operator delete[](void* BLOCK, std::size_t) noexcept {
    NOTERELEASE(BLOCK);
    std::free(BLOCK);
}

int main(int ARGC, char** ARGV) {
    STARTPROCESS(ARGC, ARGV);
    NAMELOCATION("Velmora", "");
    const std::string MODE = ARGC > 1 ? ARGV[1] : "";
    // The text as the window thread makes it.
    CLASSNAMETEXT = new char[sizeof "SCREENSAVERCLASS"];
    std::memcpy(CLASSNAMETEXT, "SCREENSAVERCLASS", sizeof "SCREENSAVERCLASS");
    SAVERINFO.CLASSNAME = CLASSNAMETEXT;

    if (MODE == "fault") WRITETHROUGHNULL();
    if (MODE == "outofmemory") {
        char* volatile BLOCK = new char[SIZE_MAX / 4];
        if (BLOCK != nullptr) std::fputs("[allocated]", stdout);
    }
    ENDPROGRAM(0);
}
