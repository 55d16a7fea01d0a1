// Thread start, the pause and the clock: basic behaviour only; no pass or
// fail depends on how fast anything runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "clock.h"
#include "thread.h"

namespace {

struct HANDOVER {
    std::atomic<int32_t> VALUE;
    std::atomic<int32_t> DONE;
};

void STOREVALUE(void* ARGUMENT) {
    auto* RECORD = static_cast<HANDOVER*>(ARGUMENT);
    RECORD->VALUE.store(42);
    RECORD->DONE.store(-1);
}

void WAITUNTILDONE(const HANDOVER& RECORD) {
    while (RECORD.DONE.load() == 0) SLEEPMS(1);
}

TEST(StartThread, RunsTheProcedureWithItsArgument) {
    for (const uint32_t STACKSIZE : {0u, 256u * 1024u, 4u * 1024u * 1024u}) {
        HANDOVER RECORD{0, 0};
        EXPECT_NE(STARTTHREAD(STOREVALUE, &RECORD, STACKSIZE), nullptr);
        WAITUNTILDONE(RECORD);
        EXPECT_EQ(RECORD.VALUE.load(), 42);
    }
}

// A recursion that goes on until it has used 512 KiB of the stack, however
// large its frames are in this build; it returns its depth.
// ThreadSanitizer keeps about 780 KiB of thread-local state at the top of
// every thread's stack, so its builds can only show a smaller use.
#ifdef __SANITIZE_THREAD__
constexpr uintptr_t STACKTOUSE = 128 * 1024;
#else
constexpr uintptr_t STACKTOUSE = 512 * 1024;
#endif

[[gnu::noinline]] int32_t USESTACK(uintptr_t TOP, int32_t DEPTH) {
    volatile char FRAME[512];
    FRAME[0] = 1;
    const uintptr_t HERE = reinterpret_cast<uintptr_t>(&FRAME[0]);
    if (TOP - HERE >= STACKTOUSE) return DEPTH;
    return USESTACK(TOP, DEPTH + 1) + FRAME[0] - 1;
}

void USEDEEPSTACK(void* ARGUMENT) {
    auto* RECORD = static_cast<HANDOVER*>(ARGUMENT);
    volatile char TOP = 0;
    RECORD->VALUE.store(USESTACK(reinterpret_cast<uintptr_t>(&TOP), 0));
    RECORD->DONE.store(-1);
}

TEST(StartThread, DefaultStackHoldsHalfAMebibyte) {
    HANDOVER RECORD{0, 0};
    ASSERT_NE(STARTTHREAD(USEDEEPSTACK, &RECORD, 0), nullptr);
    WAITUNTILDONE(RECORD);
    EXPECT_GT(RECORD.VALUE.load(), 0);
}

TEST(Pause, NeverReturnsEarly) {
    for (const int32_t MS : {1, 20, 200}) {
        const auto START = std::chrono::steady_clock::now();
        SLEEPMS(MS);
        EXPECT_GE(std::chrono::steady_clock::now() - START, std::chrono::milliseconds(MS));
    }
}

TEST(Clock, CountsSecondsFromSystemStartWithoutGoingBack) {
    double LAST = TIMERSECONDS();
    EXPECT_GT(LAST, 0.0);
    for (int32_t I = 0; I < 100000; ++I) {
        const double NOW = TIMERSECONDS();
        ASSERT_GE(NOW, LAST);
        LAST = NOW;
    }
    const double BEFORE = TIMERSECONDS();
    SLEEPMS(50);
    EXPECT_GE(TIMERSECONDS() - BEFORE, 0.045);
}

}  // namespace
