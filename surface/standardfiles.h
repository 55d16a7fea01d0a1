// The three standard files of a command-line program: input, output and
// error (descriptors 0, 1 and 2; on Windows the three standard handles).
//
// A program started with one of them closed would hand that number to the
// first file or connection it opens, and its messages would then go into
// that file. OPENSTANDARDFILES, called first in main, before the program
// opens anything, puts each closed one (on Windows: one that is absent or no
// valid handle) on the null device, input for reading and the two others
// for writing. The ones that are open are left as they are.
// Returns 0, or -1 when the null device cannot be opened; standard error
// may then be closed, so the caller ends without relying on it.
//
// Implemented per platform (standardfiles_posix.cpp, standardfiles_win32.cpp).
#pragma once
#include <cstdint>

int32_t OPENSTANDARDFILES();
