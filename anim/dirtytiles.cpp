#include "dirtytiles.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Points of the stroke are looked at this far apart: every pixel of the
// stroke then lies within half of it, plus its rounding, of one of them.
// Each marks a box a little smaller than a tile, so that a point well
// inside a tile marks that tile alone.
constexpr int32_t SAMPLESPACING = 8;
static_assert(SAMPLESPACING + 2 * DIRTYMARGIN < DIRTYTILESIZE);

// The tile of a pixel coordinate, held to the grid.
int32_t TILEOF(double COORDINATE, int32_t TILES) {
    if (!(COORDINATE >= 0.0)) return 0;
    const double TILE = std::floor(COORDINATE / DIRTYTILESIZE);
    return TILE >= TILES - 1 ? TILES - 1 : static_cast<int32_t>(TILE);
}

// Marks the tiles under the box of half-side REACH around (X, Y), when
// any of it lies on the canvas.
void MARKAROUND(DIRTYTILES& GRID, double X, double Y, double REACH) {
    if (X + REACH < 0.0 || Y + REACH < 0.0 || X - REACH >= GRID.WIDTH || Y - REACH >= GRID.HEIGHT) return;
    const int32_t C0 = TILEOF(X - REACH, GRID.COLUMNS);
    const int32_t C1 = TILEOF(X + REACH, GRID.COLUMNS);
    const int32_t R0 = TILEOF(Y - REACH, GRID.ROWS);
    const int32_t R1 = TILEOF(Y + REACH, GRID.ROWS);
    for (int32_t R = R0; R <= R1; ++R) {
        for (int32_t C = C0; C <= C1; ++C) GRID.MARKS[R * GRID.COLUMNS + C] = 1;
    }
}

}  // namespace

int32_t OPENDIRTYTILES(DIRTYTILES& GRID, int32_t WIDTH, int32_t HEIGHT) {
    const int32_t COLUMNS = (WIDTH + DIRTYTILESIZE - 1) >> DIRTYTILESHIFT;
    const int32_t ROWS = (HEIGHT + DIRTYTILESIZE - 1) >> DIRTYTILESHIFT;
    auto* MARKS = new (std::nothrow) uint8_t[static_cast<size_t>(COLUMNS) * static_cast<size_t>(ROWS)]();
    if (MARKS == nullptr) return -1;
    delete[] GRID.MARKS;
    GRID = DIRTYTILES{WIDTH, HEIGHT, COLUMNS, ROWS, MARKS, 0.0, 0.0, 0.0, -1};
    return 0;
}

void MARKSTROKE(DIRTYTILES& GRID, double PX, double PY, double ANG, int32_t L) {
    // Every point of this stroke lies within DRIFT of the point of the last
    // one at the same distance along it, which the margin of the last
    // one's marks takes in.
    if (L <= GRID.LASTL) {
        const double DRIFT = std::fabs(PX - GRID.LASTX) + std::fabs(PY - GRID.LASTY) + GRID.LASTL * std::fabs(ANG - GRID.LASTANG);
        if (DRIFT <= DIRTYDRIFT) return;
    }
    GRID.LASTX = PX;
    GRID.LASTY = PY;
    GRID.LASTANG = ANG;
    GRID.LASTL = L;
    const double CA = std::cos(ANG);
    const double SA = std::sin(ANG);
    const double REACH = SAMPLESPACING / 2 + DIRTYMARGIN;
    for (int32_t C = 0;; C += SAMPLESPACING) {
        if (C > L) C = L;
        MARKAROUND(GRID, PX + CA * C, PY + SA * C, REACH);
        if (C == L) break;
    }
}

void MARKROWS(DIRTYTILES& GRID, int32_t FIRST, int32_t LAST) {
    if (LAST < 0 || FIRST >= GRID.HEIGHT || FIRST > LAST) return;
    const int32_t R0 = FIRST < 0 ? 0 : FIRST >> DIRTYTILESHIFT;
    const int32_t R1 = LAST >= GRID.HEIGHT ? GRID.ROWS - 1 : LAST >> DIRTYTILESHIFT;
    std::memset(GRID.MARKS + static_cast<size_t>(R0) * GRID.COLUMNS, 1,
                static_cast<size_t>(R1 - R0 + 1) * static_cast<size_t>(GRID.COLUMNS));
}

void MARKALLTILES(DIRTYTILES& GRID) { MARKROWS(GRID, 0, GRID.HEIGHT - 1); }

int32_t DIRTYRECTSMAX(const DIRTYTILES& GRID) { return GRID.ROWS * ((GRID.COLUMNS + 1) / 2); }

void MERGEDIRTYTILES(DIRTYTILES& INTO, const DIRTYTILES& FROM) {
    const size_t COUNT = static_cast<size_t>(INTO.COLUMNS) * static_cast<size_t>(INTO.ROWS);
    for (size_t K = 0; K < COUNT; ++K) INTO.MARKS[K] |= FROM.MARKS[K];
}

int32_t COUNTDIRTYTILES(const DIRTYTILES& GRID) {
    const size_t COUNT = static_cast<size_t>(GRID.COLUMNS) * static_cast<size_t>(GRID.ROWS);
    int32_t DIRTY = 0;
    for (size_t K = 0; K < COUNT; ++K) DIRTY += GRID.MARKS[K] != 0 ? 1 : 0;
    return DIRTY;
}

void CLOSEDIRTYTILES(DIRTYTILES& GRID) {
    delete[] GRID.MARKS;
    GRID = DIRTYTILES{0, 0, 0, 0, nullptr, 0.0, 0.0, 0.0, -1};
}

int32_t LISTDIRTYRECTS(DIRTYTILES& GRID, DIRTYRECT* RECTS) {
    GRID.LASTL = -1;
    int32_t COUNT = 0;
    for (int32_t R = 0; R < GRID.ROWS; ++R) {
        uint8_t* ROW = GRID.MARKS + static_cast<size_t>(R) * GRID.COLUMNS;
        const int32_t Y = R << DIRTYTILESHIFT;
        const int32_t H = (Y + DIRTYTILESIZE <= GRID.HEIGHT ? DIRTYTILESIZE : GRID.HEIGHT - Y);
        for (int32_t C = 0; C < GRID.COLUMNS;) {
            if (ROW[C] == 0) {
                ++C;
                continue;
            }
            const int32_t FIRST = C;
            while (C < GRID.COLUMNS && ROW[C] != 0) ROW[C++] = 0;
            const int32_t X = FIRST << DIRTYTILESHIFT;
            const int32_t END = (C << DIRTYTILESHIFT) < GRID.WIDTH ? (C << DIRTYTILESHIFT) : GRID.WIDTH;
            RECTS[COUNT++] = DIRTYRECT{X, Y, END - X, H};
        }
    }
    return COUNT;
}

// The shared bytes go through the atomic built-ins that GCC and Clang
// share, as the canvas's words do: the web build's library has no
// std::atomic_ref.
int32_t PASSDIRTYTILES(DIRTYTILES& GRID, uint8_t* SHARED) {
    GRID.LASTL = -1;
    int32_t PASSED = 0;
    const size_t COUNT = static_cast<size_t>(GRID.COLUMNS) * static_cast<size_t>(GRID.ROWS);
    for (size_t K = 0; K < COUNT; ++K) {
        if (GRID.MARKS[K] == 0) continue;
        GRID.MARKS[K] = 0;
        __atomic_store_n(SHARED + K, static_cast<uint8_t>(1), __ATOMIC_RELEASE);
        PASSED = -1;
    }
    return PASSED;
}

void TAKEDIRTYTILES(uint8_t* SHARED, DIRTYTILES& GRID) {
    const size_t COUNT = static_cast<size_t>(GRID.COLUMNS) * static_cast<size_t>(GRID.ROWS);
    for (size_t K = 0; K < COUNT; ++K) {
        if (__atomic_load_n(SHARED + K, __ATOMIC_RELAXED) != 0 &&
            __atomic_exchange_n(SHARED + K, static_cast<uint8_t>(0), __ATOMIC_ACQUIRE) != 0) {
            GRID.MARKS[K] = 1;
        }
    }
}
