// One thread draws while another copies the whole block as the presenter
// does. Run under ThreadSanitizer this shows the accesses are race-free;
// everywhere it shows that a copy only ever holds whole words that were
// written.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "canvas.h"

namespace {

TEST(CanvasConcurrency, PresenterReadsWholeWordsWhileDrawingGoesOn) {
    constexpr int32_t W = 64, H = 48;
    ASSERT_EQ(OPENCANVAS(W, H), 0);
    const uint32_t COLOURS[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF12AB34u, 0xFFC0FFEEu};

    std::atomic<bool> DONE{false};
    std::thread DRAWER([&] {
        for (int32_t ROUND = 0; ROUND < 200; ++ROUND) {
            const uint32_t COLOUR = COLOURS[ROUND % 4];
            FILLBOX(0, 0, W, H, COLOURS[(ROUND + 1) % 4]);
            for (int32_t J = 0; J < H; ++J)
                for (int32_t I = (ROUND + J) % 3; I < W; I += 3) SETPIXEL(I, J, COLOUR);
        }
        DONE.store(true);
    });

    const auto* BLOCK = static_cast<const uint32_t*>(CANVASVIEW());
    std::vector<uint32_t> COPY(W * H);
    int32_t COPIES = 0;
    bool ONLYWRITTENWORDS = true;
    while (!DONE.load() || COPIES == 0) {
        for (int32_t K = 0; K < W * H; ++K)
            COPY[K] = LOADRELAXED(BLOCK + K);
        for (uint32_t WORD : COPY)
            ONLYWRITTENWORDS = ONLYWRITTENWORDS && (WORD == COLOURS[0] || WORD == COLOURS[1] ||
                                                    WORD == COLOURS[2] || WORD == COLOURS[3]);
        ++COPIES;
    }
    DRAWER.join();
    EXPECT_TRUE(ONLYWRITTENWORDS);
}

}  // namespace
