#include "modechoice.h"

#include <cmath>
#include <string>

#include "text.h"

int32_t CHOOSEMODE(std::string_view FIRSTARGUMENT) {
    const std::string LOWERED = LOWERCASE(FIRSTARGUMENT);
    if (LOWERED == "/c" || LOWERED.starts_with("/c:")) return MODESETTINGS;
    if (LOWERED == "/p") return MODEPREVIEW;
    return MODEFULLSCREEN;
}

uint32_t PREVIEWHANDLE(std::string_view SECONDARGUMENT) {
    const double VALUE = PARSENUMBER(SECONDARGUMENT);
    // Explicit ties to even, so the result does not hang on the rounding mode.
    double ROUNDED = std::floor(VALUE);
    const double FRACTION = VALUE - ROUNDED;
    if (FRACTION > 0.5 || (FRACTION == 0.5 && std::fmod(ROUNDED, 2.0) != 0.0)) ROUNDED += 1.0;
    // -2^63 is the lowest signed 64-bit value, 2^63 the first beyond the top;
    // a NaN fails both tests.
    if (!(ROUNDED >= -9223372036854775808.0 && ROUNDED < 9223372036854775808.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(ROUNDED)));
}
