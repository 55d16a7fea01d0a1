// Orderly end of the process and the abort report.
//
// ENDPROGRAM(CODE), callable from any thread, never returns:
//   1. runs the end hook, if one is registered (the saver registers none:
//      the canvas has nothing to release; the tests use the hook to look
//      at the state at the end);
//   2. static destruction (the host's SAVERINFO record among it);
//   3. services shut down; as the very last act a pending abort report is
//      written to standard error, unchanged;
//   4. the whole process ends with exit code CODE, every thread with it.
// A second caller while the end is under way waits for the process to end;
// the first end's exit code and report stand. A call made by the end's own
// steps (the hook or a destructor) finishes the end at once instead.
//
// ABORTREPORT(ERRORNUMBER, LINE, MODULE) composes the report
//   "\nAborting due to runtime error N (text) at line L of|in MODULE::PROC()\n\n"
// from the calling thread's location (MODULE null: the thread's own module),
// keeps its first 1023 characters as the pending report and calls
// ENDPROGRAM(ERRORNUMBER). LINE -1 means no line.
//
// ENDONFAULT(ERRORNUMBER) is the fault handlers' way in: ABORTREPORT(
// ERRORNUMBER, -1, null), except that a fault while the end is already under
// way writes the pending report (its own when there is none yet) and ends
// the process at once with the report's error number.
//
// ENDINGONFAULT() is -1 from the moment an end that ENDONFAULT began is under
// way, else 0. The fault may have struck inside the allocator, so the end's
// steps then release no memory: the process end takes it all back.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>

using ENDHOOK = void (*)();

void SETENDHOOK(ENDHOOK HOOK);
[[noreturn]] void ENDPROGRAM(int32_t CODE);
[[noreturn]] void ABORTREPORT(int32_t ERRORNUMBER, int32_t LINE, const char* MODULE);
[[noreturn]] void ENDONFAULT(int32_t ERRORNUMBER);
int32_t ENDINGONFAULT();
