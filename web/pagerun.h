// The animation as the page runs it: paced by frames or flat out, the rest
// of a finished cycle, the white pass, and the hold once a given number of
// steps is drawn. The picture after N steps is velmora-render's for N steps
// whatever the pace: pacing only decides when the steps run.
//
// Contract:
// - STARTPAGERUN follows OPENCANVAS and SEEDRANDOM: the canvas white, the
//   first cycle started (STARTRUN, STARTCYCLE), the whole canvas changed.
// - RUNPAGEFRAMES(FRAMES) is FRAMES frames of the paced page at once: in
//   the drawing phase SPEED steps a frame, in the pass PASSROWSPERFRAME rows
//   a frame. RUNPAGECHUNK(COUNT) is one chunk of the flat-out page: at most
//   COUNT steps, or the whole pass. Neither crosses a phase: the steps stop
//   at the end of a cycle and at the last step asked for. NOW is the time in
//   milliseconds on the caller's clock; both return the phase after the work.
// - Phases: PAGEDRAWING; PAGERESTING for LINGER seconds from the frame that
//   finished a cycle; PAGEPASSING, the white pass, after which the next
//   cycle starts and the page draws again; PAGEHELD once STEPS steps are
//   drawn (a finished cycle whose last step is the last one asked for does
//   not rest).
// - PAGEPICTUREREADY is -1 while the canvas is exactly the picture of DONE
//   steps (velmora-render's file), and 0 from the start of a pass to the
//   first step after it.
// - CHANGED gathers every pixel that the work may have touched since the
//   caller last took it (TAKEPAGECHANGES): the box of each stroke, the rows
//   of the pass, the whole canvas at the start.
// Main thread only; nothing is allocated.
#pragma once
#include <cstdint>

#include "runcycle.h"

constexpr int32_t PAGEDRAWING = 0;
constexpr int32_t PAGERESTING = 1;
constexpr int32_t PAGEPASSING = 2;
constexpr int32_t PAGEHELD = 3;

// Frames that the white pass takes at the paced speed.
constexpr int32_t PAGEPASSFRAMES = 50;

// A box of pixels, both corners included; empty when X1 > X2.
struct PAGEBOX {
    int32_t X1;
    int32_t Y1;
    int32_t X2;
    int32_t Y2;
};

struct PAGERUN {
    int64_t SPEED;        // steps per frame
    double LINGERMS;
    int64_t STEPS;        // -1: for ever
    int64_t DONE;         // steps drawn
    int32_t PASSES;       // white passes made
    int32_t PHASE;
    double RESTENDS;      // when the rest ends, on the caller's clock
    int32_t PASSROW;      // the next row of the white pass
    int64_t PASSFRAME;    // frames of the pass made
    int32_t PICTUREREADY;
    PAGEBOX CHANGED;
};

void STARTPAGERUN(PAGERUN& RUN, RUNSTATE& STATE, int64_t SPEED, double LINGERSECONDS, int64_t STEPS);
int32_t RUNPAGEFRAMES(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int64_t FRAMES);
int32_t RUNPAGECHUNK(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int64_t COUNT);

// CHANGED, and an empty box in its place.
PAGEBOX TAKEPAGECHANGES(PAGERUN& RUN);

// The frame clock of the paced page: frames start DELAYMS apart. FRAMESDUE
// gives the frames whose start has come by NOW since the last call (the
// first call starts the clock: one frame). A late page draws the frames it
// missed at once, up to FRAMECATCHUP of them; beyond that (a hidden tab, a
// stalled machine) it drops them and keeps time from NOW.
constexpr int64_t FRAMECATCHUP = 4;

struct FRAMECLOCK {
    double DELAYMS;
    double NEXTFRAME;
    int32_t STARTED;  // -1 once the first frame is due
};

int64_t FRAMESDUE(FRAMECLOCK& CLOCK, double NOW);
