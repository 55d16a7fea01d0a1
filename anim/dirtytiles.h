// Which parts of the canvas a frame painted, as a grid of tiles of
// DIRTYTILESIZE x DIRTYTILESIZE pixels, so that a presenter puts only those
// onto the screen.
//
// Contract:
// - OPENDIRTYTILES sizes the grid for a WIDTH x HEIGHT canvas, all clean;
//   0, or -1 when there is no memory for it (the grid is then unusable).
// - MARKSTROKE marks every tile that the stroke of one step can touch: the
//   L + 1 points from (PX, PY) in the direction ANG and the spine dot at
//   (PX, PY), each pixel within DIRTYMARGIN of where the stroke lies. L may
//   be more than the stroke drew (its width bound, say): it errs only on
//   the side of more tiles. A stroke that lies within
//   DIRTYDRIFT of the last one it marked since the grid was listed (no
//   longer, its start moved and its end turned by at most that much) marks
//   nothing new: the last one's reach covers it. Successive strokes mostly
//   lie so, since the pen moves a tenth of a pixel a step.
// - MARKROWS marks the tiles of the whole rows FIRST to LAST (inclusive);
//   MARKALLTILES every tile.
// - MERGEDIRTYTILES marks in INTO every tile that is dirty in FROM, a grid
//   of the same size (a presenter with several buffers keeps, for each, the
//   tiles it lacks).
// - COUNTDIRTYTILES gives the number of dirty tiles.
// - CLOSEDIRTYTILES lets go of the grid's memory; OPENDIRTYTILES makes it
//   anew.
// - LISTDIRTYRECTS writes, for every run of dirty tiles in one tile row,
//   the rectangle it covers, cut to the canvas, into RECTS (room for
//   DIRTYRECTSMAX(GRID) of them), clears the grid and returns the count.
// - For a drawing thread and a presenting thread that do not wait for each
//   other: PASSDIRTYTILES moves GRID's marks into SHARED (COLUMNS x ROWS
//   bytes, zero at first), clears GRID and returns -1 when it passed any,
//   else 0; TAKEDIRTYTILES moves SHARED's marks into GRID, clearing SHARED.
//   Each shared byte is written and taken atomically, and a pixel painted
//   before its tile was passed is seen by the thread that takes the tile,
//   so a presenter that takes the tiles and then reads the canvas misses
//   nothing: what is painted after the take is in the next one.
// Portable; allocates only in OPENDIRTYTILES.
#pragma once
#include <cstdint>

constexpr int32_t DIRTYTILESHIFT = 5;
constexpr int32_t DIRTYTILESIZE = 1 << DIRTYTILESHIFT;
constexpr int32_t DIRTYMARGIN = 8;
constexpr double DIRTYDRIFT = 7.0;

struct DIRTYTILES {
    int32_t WIDTH;     // the canvas
    int32_t HEIGHT;
    int32_t COLUMNS;   // tiles across and down
    int32_t ROWS;
    uint8_t* MARKS;    // ROWS x COLUMNS, 1 for a dirty tile
    double LASTX;      // the last stroke marked since the grid was listed
    double LASTY;
    double LASTANG;
    int32_t LASTL;     // -1: none
};

struct DIRTYRECT {
    int32_t X;
    int32_t Y;
    int32_t WIDTH;
    int32_t HEIGHT;
};

int32_t OPENDIRTYTILES(DIRTYTILES& GRID, int32_t WIDTH, int32_t HEIGHT);
void MARKSTROKE(DIRTYTILES& GRID, double PX, double PY, double ANG, int32_t L);
void MARKROWS(DIRTYTILES& GRID, int32_t FIRST, int32_t LAST);
void MARKALLTILES(DIRTYTILES& GRID);
void MERGEDIRTYTILES(DIRTYTILES& INTO, const DIRTYTILES& FROM);
int32_t COUNTDIRTYTILES(const DIRTYTILES& GRID);
void CLOSEDIRTYTILES(DIRTYTILES& GRID);
int32_t DIRTYRECTSMAX(const DIRTYTILES& GRID);
int32_t LISTDIRTYRECTS(DIRTYTILES& GRID, DIRTYRECT* RECTS);
int32_t PASSDIRTYTILES(DIRTYTILES& GRID, uint8_t* SHARED);
void TAKEDIRTYTILES(uint8_t* SHARED, DIRTYTILES& GRID);
