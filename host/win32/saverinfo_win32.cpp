#include "saverinfo.h"

#include "programend.h"

// Static storage: every byte zero before any constructor runs, and
// SAVERINFORECORD has no constructor of its own, so the record is complete
// before main.
SAVERINFORECORD SAVERINFO;

namespace {

// Who may touch the text of CLASSNAME. The end begins by closing the gate;
// a hold taken before that keeps the text alive to the end of the process.
constexpr int32_t NAMEFREE = 0;
constexpr int32_t NAMEHELD = 1;
constexpr int32_t NAMECLOSED = 2;
std::atomic<int32_t> CLASSNAMEGATE{NAMEFREE};

}  // namespace

int32_t TAKECLASSNAME() {
    int32_t EXPECTED = NAMEFREE;
    return CLASSNAMEGATE.compare_exchange_strong(EXPECTED, NAMEHELD) ? -1 : 0;
}

void GIVEBACKCLASSNAME() {
    int32_t EXPECTED = NAMEHELD;
    CLASSNAMEGATE.compare_exchange_strong(EXPECTED, NAMEFREE);
}

// The only thing the record releases. When the window thread holds the text,
// the platform may be reading it, and after a fault the allocator itself may
// be the broken part: then it stays, and goes with the process.
SAVERINFORECORD::~SAVERINFORECORD() {
    if (CLASSNAMEGATE.exchange(NAMECLOSED) != NAMEFREE) return;
    if (ENDINGONFAULT() != 0) return;
    delete[] CLASSNAME;
    CLASSNAME = nullptr;
}
