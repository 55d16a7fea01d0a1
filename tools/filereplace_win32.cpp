#include "filereplace.h"

#include <windows.h>

int32_t REPLACEFILE(const char* FROM, const char* TO) {
    // The C library's rename will not replace an existing file on Windows.
    return MoveFileExA(FROM, TO, MOVEFILE_REPLACE_EXISTING) != 0 ? 0 : -1;
}
