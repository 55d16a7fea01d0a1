// Puts a finished file in place: renames FROM to TO, replacing TO if it
// exists. Returns 0, or -1 when the rename failed (FROM is left as it was).
//
// Implemented per platform (filereplace_posix.cpp, filereplace_win32.cpp).
#pragma once
#include <cstdint>

int32_t REPLACEFILE(const char* FROM, const char* TO);
