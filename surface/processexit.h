// The two platform operations of the end: writing the abort report to
// standard error byte for byte, and ending the process at once.
//
// WRITESTANDARDERROR writes LENGTH bytes unchanged (no line-ending
// translation, no buffering) and allocates nothing. EXITNOW ends the whole
// process with CODE without running anything more of the program.
//
// Implemented per platform (processexit_posix.cpp, processexit_win32.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

void WRITESTANDARDERROR(const char* TEXT, size_t LENGTH);
[[noreturn]] void EXITNOW(int32_t CODE);
