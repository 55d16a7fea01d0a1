/*
 * Feeds the frame-rate meter made-up frame times and step totals, so no real clock is involved,
 * and checks the two lines of text it makes once a second has passed since its first frame.
 */
#include "fpsmeter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FPSCASE {
    const char* NAME;
    int64_t INTERVAL;  // microseconds between frames
    int64_t STEPSPERFRAME;
    int32_t FRAMES;    // counted after the first
    const char* FRAMESLINE;
    const char* STEPSLINE;
};

TEST(FpsMeter, RatesOverEachSecond) {
    const FPSCASE CASES[] = {
        {"50 frames a second, 600 steps each", 20000, 600, 50, "FPS: 50.0", "Steps/s: 30000"},
        {"a frame every 30 ms", 30000, 1, 34, "FPS: 33.3", "Steps/s: 33"},
        {"unpaced: many steps, few frames", 250000, 400000, 4, "FPS: 4.0", "Steps/s: 1600000"},
    };
    for (const FPSCASE& CASE : CASES) {
        FPSMETER METER{};
        EXPECT_EQ(FPSFRAME(METER, 5000000, 0), 0) << CASE.NAME;
        EXPECT_EQ(std::string(METER.TEXT[0]), "FPS: ...") << CASE.NAME;
        int32_t NEW = 0;
        // Both the time and the step count are running totals, not amounts per frame. At 30 ms a
        // frame, frame 33 is only 990 ms in; frame 34, at 1020 ms, ends the second, giving 34 /
        // 1.02 = 33.3.
        for (int32_t K = 1; K <= CASE.FRAMES; ++K) {
            NEW = FPSFRAME(METER, 5000000 + K * CASE.INTERVAL, K * CASE.STEPSPERFRAME);
            if (K < CASE.FRAMES) {
                EXPECT_EQ(NEW, 0) << CASE.NAME << ": before the second was over, frame " << K;
            }
        }
        EXPECT_EQ(NEW, -1) << CASE.NAME;
        EXPECT_EQ(std::string(METER.TEXT[0]), CASE.FRAMESLINE) << CASE.NAME;
        EXPECT_EQ(std::string(METER.TEXT[1]), CASE.STEPSLINE) << CASE.NAME;
    }
}

}  // namespace
