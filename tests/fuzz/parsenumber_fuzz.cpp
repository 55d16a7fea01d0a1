// Fuzzing PARSENUMBER: any bytes give a number without a crash or a read
// past the text (the text is exactly the fuzzer's buffer, with no NUL after
// it), and the result agrees with the rules wherever they fix it:
// - blanks alone give 0, leading blanks change nothing;
// - a text starting "0x" or "0X" gives 0;
// - "&H" and "&B" digits give the 64-bit wrap-around value, computed here
//   from the last 16 or 64 digits alone;
// - otherwise D and d read as E and e, and the value equals that of the C
//   library's decimal reader in the C locale on the same text.
// Values are compared as bit patterns, so -0 and +0 differ; not-a-numbers
// match any other of the same sign.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text.h"

namespace {

void REQUIRE(bool CONDITION) {
    if (!CONDITION) std::abort();
}

bool SAMEVALUE(double A, double B) {
    if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B) && std::signbit(A) == std::signbit(B);
    return std::bit_cast<uint64_t>(A) == std::bit_cast<uint64_t>(B);
}

std::string ONLYCHARACTERS(std::string_view TEXT, const char* ALLOWED) {
    std::string KEPT;
    for (const char C : TEXT) {
        if (C != '\0' && std::strchr(ALLOWED, C) != nullptr) KEPT += C;
    }
    return KEPT;
}

// The value of DIGITS in BASE modulo 2^64, from the last digits that fit.
double WRAPPEDVALUE(const std::string& DIGITS, int BASE, size_t DIGITSIN64BITS) {
    const std::string TAIL = DIGITS.size() > DIGITSIN64BITS ? DIGITS.substr(DIGITS.size() - DIGITSIN64BITS) : DIGITS;
    uint64_t VALUE = 0;
    if (!TAIL.empty()) REQUIRE(std::from_chars(TAIL.data(), TAIL.data() + TAIL.size(), VALUE, BASE).ec == std::errc());
    return static_cast<double>(static_cast<int64_t>(VALUE));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DATA, size_t SIZE) {
    const std::string_view TEXT(reinterpret_cast<const char*>(DATA), SIZE);
    const double VALUE = PARSENUMBER(TEXT);

    const size_t FIRST = TEXT.find_first_not_of(' ');
    if (FIRST == std::string_view::npos) REQUIRE(SAMEVALUE(VALUE, 0.0));
    REQUIRE(SAMEVALUE(PARSENUMBER("   " + std::string(TEXT)), VALUE));

    if (SIZE >= 2 && TEXT[0] == '0' && (TEXT[1] == 'x' || TEXT[1] == 'X')) REQUIRE(SAMEVALUE(VALUE, 0.0));

    const std::string HEXDIGITS = ONLYCHARACTERS(TEXT, "0123456789abcdefABCDEF");
    REQUIRE(SAMEVALUE(PARSENUMBER("&H" + HEXDIGITS), WRAPPEDVALUE(HEXDIGITS, 16, 16)));
    const std::string BINARYDIGITS = ONLYCHARACTERS(TEXT, "01");
    REQUIRE(SAMEVALUE(PARSENUMBER("&b" + BINARYDIGITS), WRAPPEDVALUE(BINARYDIGITS, 2, 64)));

    if (FIRST == std::string_view::npos) return 0;
    const std::string_view REST = TEXT.substr(FIRST);
    if (REST.size() >= 2 && (REST[0] == '&' || (REST[0] == '0' && (REST[1] == 'x' || REST[1] == 'X')))) return 0;

    std::string EFORM(REST);
    for (char& C : EFORM) {
        if (C == 'D') C = 'E';
        if (C == 'd') C = 'e';
    }
    REQUIRE(SAMEVALUE(PARSENUMBER(EFORM), VALUE));
    // The C library reads up to a NUL; the comparison stops there too.
    const std::string UPTONUL = EFORM.substr(0, EFORM.find('\0'));
    REQUIRE(SAMEVALUE(std::strtod(UPTONUL.c_str(), nullptr), PARSENUMBER(UPTONUL)));
    return 0;
}
