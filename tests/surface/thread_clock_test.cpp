// Thread start, the pause and the clock: basic behaviour only; no pass or
// fail depends on how fast anything runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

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

// A recursion that needs most of the default 1 MiB stack.
int32_t USESTACK(int32_t DEPTH) {
    volatile char FRAME[1024];
    FRAME[0] = static_cast<char>(DEPTH);
    return DEPTH == 0 ? FRAME[0] : USESTACK(DEPTH - 1) + FRAME[0];
}

void USEDEEPSTACK(void* ARGUMENT) {
    auto* RECORD = static_cast<HANDOVER*>(ARGUMENT);
    RECORD->VALUE.store(USESTACK(700));
    RECORD->DONE.store(-1);
}

TEST(StartThread, DefaultStackHoldsMostOfOneMebibyte) {
    HANDOVER RECORD{0, 0};
    ASSERT_NE(STARTTHREAD(USEDEEPSTACK, &RECORD, 0), nullptr);
    WAITUNTILDONE(RECORD);
    int32_t EXPECTED = 0;
    for (int32_t DEPTH = 0; DEPTH <= 700; ++DEPTH) EXPECTED += static_cast<char>(DEPTH);
    EXPECT_EQ(RECORD.VALUE.load(), EXPECTED);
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
