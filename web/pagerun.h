// The animation as the page runs it, on the paced run that velmora for X11
// runs too (pacedrun.h), so the picture after N steps is velmora-render's
// for N steps whatever the pace.
//
// Contract:
// - STARTPAGERUN follows OPENCANVAS and SEEDRANDOM and runs the first frame
//   at NOW: the canvas white, the first cycle started, its first steps
//   drawn. SPEED is the steps of a frame; 0 is flat out, in chunks. 0, or
//   -1 when there is no memory for the tiles.
// - RUNPAGEFRAMES(NOW) runs, paced, every frame whose deadline has come by
//   NOW: frames DEFAULTDELAY apart, a late one followed at once by the next
//   (NEXTFRAMEDUE). RUNPAGECHUNK(NOW, COUNT) runs one flat-out frame of COUNT
//   steps; its white pass is one frame. NOW is in milliseconds on the
//   caller's clock. Both return the phase (PACEDRAWING ... PACEHOLDING).
// - A finished cycle rests LINGER seconds from the frame that finished it:
//   the frames that fall in the rest draw nothing. PAGEWAITMS is the time
//   from NOW to the end of the rest, 0 outside it.
// - PAGEPICTUREREADY is -1 while the canvas is exactly the picture of
//   PACE.STEPSDONE steps (velmora-render's file for them), 0 during the
//   white pass and after it until the next step.
// - TAKEPAGECHANGES lists into RECTS the rectangles of the tiles painted
//   since the last call (all of them after the start) and returns their
//   count, at most PAGERECTSMAX.
// - SETPAGESPEED changes the steps of a frame at NOW, the picture staying
//   what it is: paced frames from NOW on, or flat out (0) in chunks. A white
//   pass under way keeps its frames; the next one has the new pace's.
// - CLOSEPAGERUN lets go of what STARTPAGERUN allocated (the page itself
//   never does: a picture's module instance goes whole).
// Main thread only; allocates only in STARTPAGERUN.
#pragma once
#include <cstdint>

#include "dirtytiles.h"
#include "pacedrun.h"
#include "runcycle.h"

struct PAGERUN {
    PACEDRUN PACE;
    DIRTYTILES TILES;
    DIRTYRECT* RECTS;
    int32_t RECTSMAX;
    double LINGERMS;
    double RESTENDS;   // when the current rest ends, on the caller's clock
    int64_t DUE;       // deadline of the next paced frame, microseconds
    int32_t WIPEFRAMES;  // the frames of the next white pass
};

int32_t STARTPAGERUN(PAGERUN& RUN, RUNSTATE& STATE, int32_t SPEED, double LINGERSECONDS, int64_t STEPS, double NOW);
int32_t RUNPAGEFRAMES(PAGERUN& RUN, RUNSTATE& STATE, double NOW);
int32_t RUNPAGECHUNK(PAGERUN& RUN, RUNSTATE& STATE, double NOW, int32_t COUNT);
double PAGEWAITMS(const PAGERUN& RUN, double NOW);
void SETPAGESPEED(PAGERUN& RUN, int32_t SPEED, double NOW);

int32_t PAGEPICTUREREADY(const PAGERUN& RUN, const RUNSTATE& STATE);
int32_t TAKEPAGECHANGES(PAGERUN& RUN);
void CLOSEPAGERUN(PAGERUN& RUN);

// The steps of the first flat-out chunk.
constexpr int32_t PAGEFIRSTCHUNK = 2000;
