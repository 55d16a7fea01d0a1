#include <chrono>
#include <thread>

#include "clock.h"

// Sleeps until a deadline on the steady clock, so that neither an
// interruption nor a coarse platform timer makes the pause end early.
void SLEEPMS(int32_t MS) {
    if (MS <= 0) return;
    const auto DEADLINE = std::chrono::steady_clock::now() + std::chrono::milliseconds(MS);
    for (auto NOW = std::chrono::steady_clock::now(); NOW < DEADLINE; NOW = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(DEADLINE - NOW);
    }
}
