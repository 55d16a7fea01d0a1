// Fault handlers: SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM and SIGABRT end
// the process through ABORTREPORT(the signal's error number, -1, null) on
// the thread that received the signal (FAULTTABLE in faulttable.h).
// Processor faults that nothing else handles become one of these signals
// first (memory fault and stack overflow: SIGSEGV, illegal instruction:
// SIGILL, integer or floating-point fault: SIGFPE).
// A fault during the end itself writes the pending report and ends at once.
//
// Implemented per platform (faults_win32.cpp, faults_posix.cpp).
#pragma once

void INSTALLFAULTHANDLERS();

// Gives the calling thread what it needs to report a stack overflow (an
// alternate signal stack, a stack guarantee); STARTTHREAD calls it on every
// new thread, INSTALLFAULTHANDLERS on the main thread.
void PREPARETHREADFORFAULTS();

// Gives back what PREPARETHREADFORFAULTS took; STARTTHREAD calls it when the
// thread's procedure has returned.
void RELEASETHREADFAULTS();
