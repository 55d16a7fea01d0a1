#include "optionvalues.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool ISDIGIT(char C) { return C >= '0' && C <= '9'; }

// The decimal form of a seed, checked before strtod reads it, because strtod
// would also take blanks before the number, hexadecimal, "inf" and "nan".
bool ISDECIMAL(std::string_view TEXT) {
    size_t AT = 0;
    const size_t END = TEXT.size();
    if (AT < END && (TEXT[AT] == '+' || TEXT[AT] == '-')) ++AT;
    int32_t DIGITS = 0;
    while (AT < END && ISDIGIT(TEXT[AT])) ++AT, ++DIGITS;
    if (AT < END && TEXT[AT] == '.') {
        ++AT;
        while (AT < END && ISDIGIT(TEXT[AT])) ++AT, ++DIGITS;
    }
    if (DIGITS == 0) return false;
    if (AT < END && (TEXT[AT] == 'e' || TEXT[AT] == 'E')) {
        ++AT;
        if (AT < END && (TEXT[AT] == '+' || TEXT[AT] == '-')) ++AT;
        if (AT == END || !ISDIGIT(TEXT[AT])) return false;
        while (AT < END && ISDIGIT(TEXT[AT])) ++AT;
    }
    return AT == END;
}

}  // namespace

int32_t PARSEWHOLE(std::string_view TEXT, int64_t MAXIMUM, int64_t& VALUE) {
    if (TEXT.empty() || MAXIMUM < 0) return -1;
    int64_t SUM = 0;
    for (const char C : TEXT) {
        if (!ISDIGIT(C)) return -1;
        const int64_t DIGIT = C - '0';
        // SUM * 10 + DIGIT > MAXIMUM, asked without forming it.
        if (SUM > MAXIMUM / 10 || SUM * 10 > MAXIMUM - DIGIT) return -1;
        SUM = SUM * 10 + DIGIT;
    }
    VALUE = SUM;
    return 0;
}

int32_t PARSESEED(std::string_view TEXT, double& VALUE) {
    if (!ISDECIMAL(TEXT)) return -1;
    // strtod needs a terminated text; the form above has no NUL in it.
    const std::string TERMINATED(TEXT);
    char* END = nullptr;
    const double READ = std::strtod(TERMINATED.c_str(), &END);
    if (*END != '\0' || !std::isfinite(READ)) return -1;
    if (std::fabs(READ) >= 9223372036854775808.0) return -1;
    VALUE = READ;
    return 0;
}

int32_t PARSESIZE(std::string_view TEXT, int32_t& WIDTH, int32_t& HEIGHT) {
    const size_t CROSS = TEXT.find('x');
    if (CROSS == std::string_view::npos) return -1;
    int64_t W = 0, H = 0;
    if (PARSEWHOLE(TEXT.substr(0, CROSS), INT32_MAX, W) != 0 || PARSEWHOLE(TEXT.substr(CROSS + 1), INT32_MAX, H) != 0) {
        return -1;
    }
    if (W < 1 || H < 1) return -1;
    WIDTH = static_cast<int32_t>(W);
    HEIGHT = static_cast<int32_t>(H);
    return 0;
}
