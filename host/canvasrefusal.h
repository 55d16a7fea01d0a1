// The end of a saver whose canvas cannot be had, the same in both hosts.
//
// REFUSECANVAS(MODULE) raises error 1 "illegal function call" at line
// CANVASREFUSEDLINE of MODULE and the calling thread's procedure: the abort
// report, exit code 1. The canvas's own code (a size of 0 or less, no memory
// for the block) says why it was refused; the program knows only error 1
// for a canvas it cannot have.
//
// Portable: no platform call.
#pragma once

[[noreturn]] void REFUSECANVAS(const char* MODULE);
