// The run cycle of the ribbon animation and the state it works on.
//
// Contract:
// - RUNSTATE holds every variable of the animation's main procedure and its
//   two particle stores; a zero-initialised RUNSTATE is the state at process
//   start. It belongs to the main thread alone.
// - A canvas must exist before STARTRUN (OPENCANVAS); the generator is
//   seeded by the caller (SEEDRANDOM).
// - The pieces below are what RUNCYCLE is made of, so the saver, the
//   headless renderer, the tests and the benchmark all drive the same code:
//     STARTRUN      canvas size into SW, SH; the whole canvas white
//     STARTCYCLE    ring indices 0, initial seeding of SEED(0), ITERATION 0
//     RUNSTEP       ITERATION + 1, then the per-step body
//     PASSCYCLEEND  every position (0..SW, 0..SH) set white through SETPIXEL
//     PASSCYCLEENDROWS  the same for the rows FIRST to END - 1 alone: the
//                   pass in slices, each row left as the whole pass leaves it
// - A cycle is complete when ITERATION exceeds CYCLELASTITERATION.
// - RUNCYCLE never returns: it ends the process with ENDPROGRAM(0) when the
//   quit flag reads exactly -1, tested before every cycle and after every
//   step and nowhere else. Any other value of the flag has no effect.
// - Nothing is allocated per step or per cycle.
#pragma once
#include <atomic>
#include <cstdint>

#include "particle.h"

struct RUNSTATE {
    int32_t SW;         // canvas width and height, from CANVASINFO
    int32_t SH;
    int32_t ITERATION;  // step within the cycle, counted from 1
    int32_t I;          // index into SEED; always 0
    int32_t II;         // counter of the fresh particles of one reseeding
    int32_t N;          // pixel value last read
    int32_t X;          // integer pixel coordinates
    int32_t Y;
    int32_t R;          // channels of N
    int32_t G;
    int32_t B;
    int32_t R1;         // channels of a colour about to be written
    int32_t G1;
    int32_t B1;
    int32_t AX;         // the probe point
    int32_t AY;
    int32_t L;          // stroke length, blend offset, stroke and blend position
    int32_t L2;
    int32_t C;
    int32_t C2;
    double ANG;         // stroke direction
    int32_t NEXTONE;    // write index of the ring
    int32_t THISONE;    // read index of the ring
    PARTICLE SEED[1];
    PARTICLE LOGPOS[LOGRECORDS];
};

void STARTRUN(RUNSTATE& STATE);
void STARTCYCLE(RUNSTATE& STATE);
void RUNSTEP(RUNSTATE& STATE);
void PASSCYCLEEND(RUNSTATE& STATE);
void PASSCYCLEENDROWS(RUNSTATE& STATE, int32_t FIRST, int32_t END);

[[noreturn]] void RUNCYCLE(RUNSTATE& STATE, const std::atomic<int32_t>& ISCLOSING);
