/*
 * Renames FROM over TO; POSIX rename replaces an existing TO atomically.
 */
#include "filereplace.h"

#include <cstdio>

int32_t REPLACEFILE(const char* FROM, const char* TO) {
    return std::rename(FROM, TO) == 0 ? 0 : -1;
}
