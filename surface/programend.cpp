#include "programend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "clock.h"
#include "errorstate.h"
#include "processexit.h"
#include "reporttext.h"

namespace {

std::atomic<ENDHOOK> HOOK{nullptr};

// -1 from the moment the first caller begins the end; later callers see it.
std::atomic<int32_t> ENDING{0};
std::atomic<int32_t> ENDCODE{0};
std::atomic<int32_t> FAULTEND{0};
thread_local int32_t RUNSTHEEND = 0;

// The pending report: claimed once (1), then published (2). It is a plain
// buffer with nothing to destroy, so it survives the static destruction.
constexpr int32_t PENDINGNONE = 0;
constexpr int32_t PENDINGFILLING = 1;
constexpr int32_t PENDINGREADY = 2;
std::atomic<int32_t> PENDINGSTATE{PENDINGNONE};
char PENDINGTEXT[REPORTCAPACITY];
size_t PENDINGLENGTH = 0;
int32_t PENDINGNUMBER = 0;

// Whoever claims the write writes the report; the other side waits until
// the bytes are out, so neither a fault nor the normal end cuts it off.
std::atomic<int32_t> WRITECLAIMED{0};
std::atomic<int32_t> WRITEDONE{0};

// A bounded wait for another thread's step that is already under way;
// about a second, so that a thread stuck there cannot hang the end.
template <typename CONDITION>
void WAITBRIEFLY(CONDITION DONE) {
    for (int32_t TRIES = 0; TRIES < 1000 && !DONE(); ++TRIES) SLEEPMS(1);
}

bool STOREPENDING(const char* TEXT, size_t LENGTH, int32_t ERRORNUMBER) {
    int32_t EXPECTED = PENDINGNONE;
    if (!PENDINGSTATE.compare_exchange_strong(EXPECTED, PENDINGFILLING)) return false;
    std::memcpy(PENDINGTEXT, TEXT, LENGTH + 1);
    PENDINGLENGTH = LENGTH;
    PENDINGNUMBER = ERRORNUMBER;
    PENDINGSTATE.store(PENDINGREADY, std::memory_order_release);
    return true;
}

bool PENDINGISREADY() {
    WAITBRIEFLY([] { return PENDINGSTATE.load(std::memory_order_acquire) != PENDINGFILLING; });
    return PENDINGSTATE.load(std::memory_order_acquire) == PENDINGREADY;
}

void WRITEPENDINGREPORT() {
    if (!PENDINGISREADY()) return;
    if (WRITECLAIMED.exchange(1) != 0) {
        WAITBRIEFLY([] { return WRITEDONE.load() != 0; });
        return;
    }
    WRITESTANDARDERROR(PENDINGTEXT, PENDINGLENGTH);
    WRITEDONE.store(1);
}

// Registered before any static object is constructed, so it runs after
// every static destructor: the very last act of an orderly end.
void WRITEREPORTATEXIT() { WRITEPENDINGREPORT(); }

[[gnu::constructor(101)]] void REGISTERREPORTWRITER() { std::atexit(WRITEREPORTATEXIT); }

// -1 when this caller begins the end; 0 when an end is already under way.
int32_t BEGINEND(int32_t CODE) {
    if (ENDING.exchange(-1) != 0) return 0;
    RUNSTHEEND = -1;
    ENDCODE.store(CODE);
    return -1;
}

[[noreturn]] void RUNEND(int32_t CODE) {
    if (const ENDHOOK CURRENT = HOOK.load()) CURRENT();
    std::exit(CODE);
}

// The end cannot be trusted to finish (a fault, or a call from the end's own
// steps): write what is pending and stop here.
[[noreturn]] void FINISHNOW(const char* TEXT, size_t LENGTH, int32_t ERRORNUMBER) {
    if (TEXT != nullptr) STOREPENDING(TEXT, LENGTH, ERRORNUMBER);
    WRITEPENDINGREPORT();
    EXITNOW(PENDINGSTATE.load(std::memory_order_acquire) == PENDINGREADY ? PENDINGNUMBER : ENDCODE.load());
}

// Another thread is ending the process; it ends this thread with it.
[[noreturn]] void AWAITEND() {
    for (;;) SLEEPMS(1000);
}

[[noreturn]] void REPORTANDEND(int32_t ERRORNUMBER, int32_t LINE, const char* MODULE, int32_t FAULT) {
    const ERRORSTATE& STATE = THREADERRORSTATE();
    char TEXT[REPORTCAPACITY];
    const size_t LENGTH =
        COMPOSEREPORT(TEXT, ERRORNUMBER, LINE, MODULE != nullptr ? MODULE : STATE.MODULE, STATE.PROCEDURE);
    if (BEGINEND(ERRORNUMBER) == 0) {
        if (FAULT != 0 || RUNSTHEEND != 0) FINISHNOW(TEXT, LENGTH, ERRORNUMBER);
        AWAITEND();
    }
    if (FAULT != 0) FAULTEND.store(-1);
    STOREPENDING(TEXT, LENGTH, ERRORNUMBER);
    RUNEND(ERRORNUMBER);
}

}  // namespace

void SETENDHOOK(ENDHOOK NEWHOOK) { HOOK.store(NEWHOOK); }

void ENDPROGRAM(int32_t CODE) {
    if (BEGINEND(CODE) == 0) {
        if (RUNSTHEEND != 0) FINISHNOW(nullptr, 0, CODE);
        AWAITEND();
    }
    RUNEND(CODE);
}

void ABORTREPORT(int32_t ERRORNUMBER, int32_t LINE, const char* MODULE) {
    REPORTANDEND(ERRORNUMBER, LINE, MODULE, 0);
}

void ENDONFAULT(int32_t ERRORNUMBER) { REPORTANDEND(ERRORNUMBER, -1, nullptr, -1); }

int32_t ENDINGONFAULT() { return FAULTEND.load(); }
