#include "text.h"

#include <charconv>
#include <cstdint>
#include <limits>

int32_t DIGITVALUE(char C, int32_t BASE) {
    int32_t VALUE = -1;
    if (C >= '0' && C <= '9') {
        VALUE = C - '0';
    } else if (C >= 'a' && C <= 'f') {
        VALUE = C - 'a' + 10;
    } else if (C >= 'A' && C <= 'F') {
        VALUE = C - 'A' + 10;
    }
    return VALUE < BASE ? VALUE : -1;
}

namespace {

bool ISDECIMALDIGIT(char C) { return C >= '0' && C <= '9'; }

bool ISHEXDIGIT(char C) { return DIGITVALUE(C, 16) >= 0; }

// White space of the standard decimal reader in the C locale.
bool ISREADERSPACE(char C) { return C == ' ' || (C >= '\t' && C <= '\r'); }

// "&B", "&H", "&O" or "&" followed by digits: accumulated modulo 2^64 and
// taken as a signed 64-bit integer.
double PARSEPREFIXED(std::string_view TEXT) {
    int32_t BASE = 8;
    size_t AT = 1;
    const char LETTER = TEXT[1];
    if (LETTER == 'B' || LETTER == 'b') {
        BASE = 2;
        AT = 2;
    } else if (LETTER == 'H' || LETTER == 'h') {
        BASE = 16;
        AT = 2;
    } else if (LETTER == 'O' || LETTER == 'o') {
        AT = 2;
    }
    uint64_t VALUE = 0;
    for (; AT < TEXT.size(); ++AT) {
        const int32_t DIGIT = DIGITVALUE(TEXT[AT], BASE);
        if (DIGIT < 0) break;
        VALUE = VALUE * static_cast<uint64_t>(BASE) + static_cast<uint64_t>(DIGIT);
    }
    return static_cast<double>(static_cast<int64_t>(VALUE));
}

// Saturating decimal exponent of the digits from FROM up to the end of
// NUMBER (an optional sign, then digits).
int64_t READEXPONENT(std::string_view NUMBER, size_t FROM) {
    bool NEGATIVE = false;
    if (FROM < NUMBER.size() && (NUMBER[FROM] == '+' || NUMBER[FROM] == '-')) {
        NEGATIVE = NUMBER[FROM] == '-';
        ++FROM;
    }
    int64_t VALUE = 0;
    for (; FROM < NUMBER.size() && ISDECIMALDIGIT(NUMBER[FROM]); ++FROM) {
        if (VALUE < 1000000000) VALUE = VALUE * 10 + (NUMBER[FROM] - '0');
    }
    return NEGATIVE ? -VALUE : VALUE;
}

// For a number that the reader found out of range (its value rounds to zero
// or to infinity): -1 when it is at least 1 in magnitude, so it overflowed,
// 0 when it underflowed. NUMBER is exactly the text of the number, without
// sign or "0x"; HEX selects hexadecimal digits with a binary "p" exponent.
int32_t ISOVERFLOW(std::string_view NUMBER, bool HEX) {
    const char EXPONENTMARK = HEX ? 'p' : 'e';
    const int64_t DIGITWEIGHT = HEX ? 4 : 1;
    int64_t POSITION = 0;  // digits of the integer part from the first non-zero one
    bool SEENNONZERO = false;
    bool AFTERPOINT = false;
    size_t AT = 0;
    for (; AT < NUMBER.size(); ++AT) {
        const char C = NUMBER[AT];
        if (C == '.') {
            AFTERPOINT = true;
            continue;
        }
        if (!(HEX ? ISHEXDIGIT(C) : ISDECIMALDIGIT(C))) break;
        if (C != '0') SEENNONZERO = true;
        if (!AFTERPOINT && SEENNONZERO) ++POSITION;
        if (AFTERPOINT && !SEENNONZERO) --POSITION;
    }
    int64_t EXPONENT = 0;
    if (AT < NUMBER.size() && (NUMBER[AT] == EXPONENTMARK || NUMBER[AT] == EXPONENTMARK - 32)) {
        EXPONENT = READEXPONENT(NUMBER, AT + 1);
    }
    return POSITION * DIGITWEIGHT + EXPONENT > 0 ? -1 : 0;
}

// Length of the hexadecimal number at the start of NUMBER (the text after
// "0x"): digits with at most one point, then a binary exponent only where
// "p" or "P" is followed by at most one sign and at least one decimal digit.
// The standard library's hexadecimal reader also takes two signs ("p+-1")
// as an exponent, so it is handed exactly this much and no more.
size_t HEXNUMBERLENGTH(std::string_view NUMBER) {
    size_t AT = 0;
    bool SEENPOINT = false;
    for (; AT < NUMBER.size(); ++AT) {
        if (NUMBER[AT] == '.' && !SEENPOINT) {
            SEENPOINT = true;
        } else if (!ISHEXDIGIT(NUMBER[AT])) {
            break;
        }
    }
    if (AT < NUMBER.size() && (NUMBER[AT] == 'p' || NUMBER[AT] == 'P')) {
        size_t DIGITS = AT + 1;
        if (DIGITS < NUMBER.size() && (NUMBER[DIGITS] == '+' || NUMBER[DIGITS] == '-')) ++DIGITS;
        if (DIGITS < NUMBER.size() && ISDECIMALDIGIT(NUMBER[DIGITS])) {
            for (AT = DIGITS; AT < NUMBER.size() && ISDECIMALDIGIT(NUMBER[AT]);) ++AT;
        }
    }
    return AT;
}

// The standard decimal reader on TEXT: white space, sign, then a decimal or
// hexadecimal number, infinity or not-a-number; 0 when no number begins.
double READDECIMAL(std::string_view TEXT) {
    size_t AT = 0;
    while (AT < TEXT.size() && ISREADERSPACE(TEXT[AT])) ++AT;
    bool NEGATIVE = false;
    if (AT < TEXT.size() && (TEXT[AT] == '+' || TEXT[AT] == '-')) {
        NEGATIVE = TEXT[AT] == '-';
        ++AT;
    }
    const std::string_view REST = TEXT.substr(AT);
    auto STARTSDIGITS = [&REST](size_t FROM, bool HEX) {
        auto ISDIGIT = [HEX](char C) { return HEX ? ISHEXDIGIT(C) : ISDECIMALDIGIT(C); };
        if (FROM < REST.size() && ISDIGIT(REST[FROM])) return true;
        return FROM + 1 < REST.size() && REST[FROM] == '.' && ISDIGIT(REST[FROM + 1]);
    };

    double VALUE = 0.0;
    if (REST.size() >= 2 && REST[0] == '0' && (REST[1] == 'x' || REST[1] == 'X')) {
        // Without hexadecimal digits after it, "0x" reads as the number 0.
        if (STARTSDIGITS(2, true)) {
            const std::string_view NUMBER = REST.substr(2, HEXNUMBERLENGTH(REST.substr(2)));
            const auto RESULT = std::from_chars(NUMBER.data(), NUMBER.data() + NUMBER.size(), VALUE,
                                                std::chars_format::hex);
            if (RESULT.ec == std::errc::result_out_of_range) {
                const size_t USED = static_cast<size_t>(RESULT.ptr - NUMBER.data());
                VALUE = ISOVERFLOW(NUMBER.substr(0, USED), true) ? std::numeric_limits<double>::infinity() : 0.0;
            }
        }
    } else if (STARTSDIGITS(0, false)) {
        const auto RESULT =
            std::from_chars(REST.data(), REST.data() + REST.size(), VALUE, std::chars_format::general);
        if (RESULT.ec == std::errc::result_out_of_range) {
            const size_t USED = static_cast<size_t>(RESULT.ptr - REST.data());
            VALUE = ISOVERFLOW(REST.substr(0, USED), false) ? std::numeric_limits<double>::infinity() : 0.0;
        }
    } else if (!REST.empty() && (REST[0] == 'i' || REST[0] == 'I' || REST[0] == 'n' || REST[0] == 'N')) {
        // Infinity and not-a-number in their standard spellings; anything
        // else starting with these letters is no number, and its sign goes
        // with it: +0.
        const auto RESULT =
            std::from_chars(REST.data(), REST.data() + REST.size(), VALUE, std::chars_format::general);
        if (RESULT.ec != std::errc()) return 0.0;
    } else {
        return 0.0;
    }
    return NEGATIVE ? -VALUE : VALUE;
}

}  // namespace

std::string LOWERCASE(std::string_view TEXT) {
    std::string RESULT(TEXT);
    for (char& C : RESULT) {
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    }
    return RESULT;
}

double PARSENUMBER(std::string_view TEXT) {
    size_t AT = 0;
    while (AT < TEXT.size() && TEXT[AT] == ' ') ++AT;
    const std::string_view REST = TEXT.substr(AT);
    if (REST.empty()) return 0.0;
    if (REST.size() >= 2 && REST[0] == '&') return PARSEPREFIXED(REST);
    if (REST.size() >= 2 && REST[0] == '0' && (REST[1] == 'x' || REST[1] == 'X')) return 0.0;

    std::string COPY(REST);
    for (char& C : COPY) {
        if (C == 'D') C = 'E';
        if (C == 'd') C = 'e';
    }
    return READDECIMAL(COPY);
}
