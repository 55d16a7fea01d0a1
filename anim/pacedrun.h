// The run cycle in frames, for a host that paces the drawing by time: each
// frame draws a given number of steps, and the end of a cycle becomes a
// rest (the host waits) and a white pass spread over several frames.
//
// Contract:
// - The picture after N steps is the one RUNSTEPS makes for N steps, for
//   every number of steps per frame: the frames change only when steps run.
// - PACEDRUN describes the run; fill SPEED (steps per frame, 1 or more),
//   STEPSLIMIT (-1: for ever) and WIPEFRAMES (frames of the white pass, 1 or
//   more) and leave the rest zero. A canvas must exist and the generator be
//   seeded.
// - RUNFRAME runs one frame: the first frame paints the canvas white and
//   starts the first cycle. A frame in PACEDRAWING draws SPEED steps, fewer
//   where the cycle or the step limit ends first; once the cycle's steps are
//   done it turns to PACERESTING (the host now holds the finished picture
//   as long as it lingers) or, at the step limit, to PACEHOLDING, for good.
//   The frame after the rest starts the white pass; the pass runs its rows
//   from the top down over WIPEFRAMES frames, and the frame after it starts
//   the next cycle and draws its first steps.
// - Every word a frame changes lies in a tile it marks in DIRTY (which may
//   be null: nothing is marked). A stroke marks, while every word of the
//   canvas is opaque (CANVASOPAQUE), only as far as a stroke of its width
//   bound blends its colour in, its spine dot included; otherwise all of
//   its width bound, since its points write back what they read made
//   opaque.
// - PACEDRUNFOR gives the run of a host's speed: SPEED steps a frame, the
//   white pass over PACEDWIPEFRAMES frames; SPEED 0 (flat out): frames of
//   UNPACEDSLICE steps, between which the host looks at its clock or its
//   quit flag, and a white pass of one frame.
// - FRAMEINTERVAL gives the time from a frame just run to the next: DELAY,
//   and LINGER seconds more after the frame that finished a cycle.
// - PACECLOCKMICROS is the time now, in microseconds of std::chrono's
//   steady clock, the clock of the deadlines below.
// - NEXTFRAMEDUE gives the deadline of the next frame, in microseconds of a
//   steady clock, from the deadline DUE of the one just run, the time NOW
//   and the INTERVAL between the two: DUE + INTERVAL, so that frames keep to
//   their deadlines and a late frame is followed at once by the next; but
//   NOW once that lies more than a second behind (the machine was stopped),
//   so that no burst of frames makes up for it.
// - WAITSLICEMS gives the whole milliseconds to sleep in a wait with LEFT
//   microseconds left, at most LONGEST: 0 once it is due, else LEFT rounded
//   up, so that a wait never spins on sleeps of nothing; a sleep that ends
//   a little early is followed by one more of a millisecond.
// Main thread only.
#pragma once
#include <cstdint>

#include "dirtytiles.h"
#include "runcycle.h"

constexpr int32_t PACEDRAWING = 0;
constexpr int32_t PACERESTING = 1;
constexpr int32_t PACEWIPING = 2;
constexpr int32_t PACEHOLDING = 3;

// The white pass of a paced run takes half a second at 50 frames a second.
constexpr int32_t PACEDWIPEFRAMES = 25;
constexpr int64_t LATESTFRAMEMICROS = 1000000;
constexpr int32_t UNPACEDSLICE = 1000;

struct PACEDRUN {
    int32_t SPEED;
    int64_t STEPSLIMIT;
    int32_t WIPEFRAMES;
    int32_t PHASE;
    int32_t STARTED;    // -1 once the canvas was painted white
    int32_t WIPEFRAME;  // frames of the current white pass run so far
    int64_t STEPSDONE;  // steps drawn, all cycles together
};

void RUNFRAME(RUNSTATE& STATE, PACEDRUN& RUN, DIRTYTILES* DIRTY);

PACEDRUN PACEDRUNFOR(int32_t SPEED, int64_t STEPSLIMIT);
int64_t FRAMEINTERVAL(const PACEDRUN& RUN, int64_t DELAY, int32_t LINGER);
int64_t PACECLOCKMICROS();

int64_t NEXTFRAMEDUE(int64_t DUE, int64_t NOW, int64_t INTERVAL);
int32_t WAITSLICEMS(int64_t LEFT, int32_t LONGEST);
