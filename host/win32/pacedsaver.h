// velmora.scr paced as the user chose (pacechoice.h): the shared paced run
// (pacedrun.h) on the main thread, while the window thread presents every
// 17 ms the tiles that its frames painted (PACEDTILES).
//
// READPACE (main thread, after STARTSCREENSAVER): the pace from the values
// under HKCU\Software\Velmora, through CHOOSEPACE.
//
// RUNPACEDSAVER (main thread, for a pace with PACED = -1) never returns:
//   - SPEED > 0: a frame of SPEED steps every DELAY microseconds, on
//     deadlines (NEXTFRAMEDUE); the finished picture rests LINGER seconds;
//     the white pass runs over PACEDWIPEFRAMES frames.
//   - SPEED 0: flat out, frames of steps without waits; the finished picture
//     rests LINGER seconds; the white pass at once.
// The picture after N steps is the one of the unpaced run cycle. The quit
// flag is read after every frame and, during a wait, at least every 10 ms;
// once it reads -1 the process ends with ENDPROGRAM(0). A wait sleeps whole
// milliseconds (WAITSLICEMS) on a timer of a millisecond, never spinning.
//
// PACEDTILES: null, or, once the paced run has made them, the canvas's
// tiles as bytes (COLUMNS x ROWS of a DIRTYTILES grid of the canvas's size)
// that its frames painted and the window has not yet taken
// (PASSDIRTYTILES, TAKEDIRTYTILES). The unpaced saver never makes them.
#pragma once
#include <atomic>
#include <cstdint>

#include "pacechoice.h"
#include "runcycle.h"

extern std::atomic<uint8_t*> PACEDTILES;

SAVERPACE READPACE();
[[noreturn]] void RUNPACEDSAVER(RUNSTATE& STATE, const SAVERPACE& PACE, const std::atomic<int32_t>& ISCLOSING);
