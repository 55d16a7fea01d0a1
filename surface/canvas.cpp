/*
 * Makes, fills, hands out and releases the one canvas, whose whole state is the global CANVAS.
 * Both ways of opening it meet in MAKECANVAS, which checks the size, obtains the block and the row
 * table, and sets CANVAS only when nothing can fail any more. Drawing then reaches pixels through
 * the row table, and every path that may store a translucent word also clears the opaque flag.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <new>

#include "canvasblock.h"
#include "errornumbers.h"
#include "errorstate.h"

CANVASSTATE CANVAS = {0, 0, nullptr, nullptr, 0, 0};

namespace {

constexpr uint32_t INITIALPIXEL = 0xFF000000u;
constexpr std::align_val_t BLOCKALIGNMENT{16};

// Also called with 0 on success, which clears an error number left by an earlier call.
int32_t REFUSE(int32_t CODE) {
    THREADERRORSTATE().ERRORNUMBER = CODE;
    return CODE;
}

// GIVEN null: a block of the canvas's own.
int32_t MAKECANVAS(int32_t WIDTH, int32_t HEIGHT, uint32_t* GIVEN) {
    if (WIDTH <= 0 || HEIGHT <= 0) return REFUSE(ERRORILLEGALCALL);

    // Multiplied in 64 bits because 46341 x 46341 is already 2147488281, beyond a signed 32-bit
    // integer.
    const uint64_t PIXELS = static_cast<uint64_t>(WIDTH) * static_cast<uint64_t>(HEIGHT);
    // No object may be larger than PTRDIFF_MAX bytes.
    if (PIXELS > PTRDIFF_MAX / sizeof(uint32_t)) return REFUSE(ERROROUTOFMEMORY);
    const size_t BYTES = static_cast<size_t>(PIXELS) * sizeof(uint32_t);
    uint32_t* BLOCK = GIVEN;
    if (BLOCK == nullptr) {
        BLOCK = static_cast<uint32_t*>(NEWCANVASBLOCK(BYTES));
        if (BLOCK == nullptr) return REFUSE(ERROROUTOFMEMORY);
    }
    auto* ROWS = new (std::nothrow) uint32_t*[static_cast<size_t>(HEIGHT)];
    if (ROWS == nullptr) {
        // A given block stays the caller's, on failure as in CLOSECANVAS.
        if (GIVEN == nullptr) DELETECANVASBLOCK(BLOCK, BYTES);
        return REFUSE(ERROROUTOFMEMORY);
    }

    std::fill_n(BLOCK, static_cast<size_t>(PIXELS), INITIALPIXEL);
    for (int32_t J = 0; J < HEIGHT; ++J) {
        ROWS[J] = BLOCK + static_cast<size_t>(J) * static_cast<size_t>(WIDTH);
    }

    CANVAS = {WIDTH, HEIGHT, BLOCK, ROWS, -1, GIVEN == nullptr ? -1 : 0};
    return REFUSE(0);
}

}  // namespace

int32_t OPENCANVAS(int32_t WIDTH, int32_t HEIGHT) { return MAKECANVAS(WIDTH, HEIGHT, nullptr); }

int32_t OPENCANVASIN(int32_t WIDTH, int32_t HEIGHT, void* BLOCK) {
    if (BLOCK == nullptr || reinterpret_cast<uintptr_t>(BLOCK) % static_cast<uintptr_t>(BLOCKALIGNMENT) != 0) {
        return REFUSE(ERRORILLEGALCALL);
    }
    return MAKECANVAS(WIDTH, HEIGHT, static_cast<uint32_t*>(BLOCK));
}

void CLOSECANVAS() {
    if (CANVAS.BLOCK != nullptr && CANVAS.OWNBLOCK != 0) {
        // The size must be worked out again exactly as at allocation, since DELETECANVASBLOCK may
        // derive the alignment from it; CANVAS is therefore reset last.
        DELETECANVASBLOCK(CANVAS.BLOCK, static_cast<size_t>(CANVAS.WIDTH) * static_cast<size_t>(CANVAS.HEIGHT) *
                                            sizeof(uint32_t));
    }
    delete[] CANVAS.ROWS;
    CANVAS = {0, 0, nullptr, nullptr, 0, 0};
}

CANVASSIZE CANVASINFO() { return {CANVAS.WIDTH, CANVAS.HEIGHT}; }

void* CANVASPTR() {
    if (CANVAS.BLOCK != nullptr) SETCANVASOPAQUE(0);
    return CANVAS.BLOCK;
}

const void* CANVASVIEW() { return CANVAS.BLOCK; }

void FILLBOX(float X1, float Y1, float X2, float Y2, uint32_t COLOUR) {
    // A corner that is not a number lies nowhere, so the box has no extent.
    if (std::isnan(X1) || std::isnan(Y1) || std::isnan(X2) || std::isnan(Y2)) return;

    int32_t I1 = CANVASINDEX(X1), J1 = CANVASINDEX(Y1);
    int32_t I2 = CANVASINDEX(X2), J2 = CANVASINDEX(Y2);
    if (I2 < I1) std::swap(I1, I2);
    if (J2 < J1) std::swap(J1, J2);
    // Tested before clamping: a translucent box wholly off the canvas must not clear the opaque
    // flag.
    if (I2 < 0 || J2 < 0 || I1 >= CANVAS.WIDTH || J1 >= CANVAS.HEIGHT) return;

    I1 = std::max(I1, 0);
    J1 = std::max(J1, 0);
    I2 = std::min(I2, CANVAS.WIDTH - 1);
    J2 = std::min(J2, CANVAS.HEIGHT - 1);
    const bool WHOLE = I1 == 0 && J1 == 0 && I2 == CANVAS.WIDTH - 1 && J2 == CANVAS.HEIGHT - 1;
    const bool OPAQUECOLOUR = COLOUR >= 0xFF000000u;
    if (!OPAQUECOLOUR) SETCANVASOPAQUE(0);
    for (int32_t J = J1; J <= J2; ++J) {
        for (int32_t I = I1; I <= I2; ++I) {
            STORERELAXED(&CANVAS.ROWS[J][I], COLOUR);
        }
    }
    // Set only after the last word is stored, and only for the whole canvas: a smaller opaque box
    // may leave translucent words around it.
    if (WHOLE && OPAQUECOLOUR) SETCANVASOPAQUE(-1);
}
