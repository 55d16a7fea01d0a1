// The numbers that the programs' command lines take, read by one rule each
// for every program, so that the same text means the same in all of them.
//
// PARSEWHOLE(TEXT, MAXIMUM, VALUE): decimal digits only (no sign, no blanks,
// at least one digit; leading zeros allowed), at most MAXIMUM (0 or more).
// A value beyond MAXIMUM is refused before it is formed, so no length of
// digits can overflow. 0 with VALUE set, or -1 with VALUE unchanged.
//
// PARSESEED(TEXT, VALUE): a seed in decimal form: an optional sign, digits
// with an optional fraction (at least one digit in all), an optional
// exponent "e" or "E" with an optional sign and digits; nothing before or
// after (no blanks, no hexadecimal, no "inf" or "nan"). Read correctly
// rounded; the result must be finite with a magnitude below 2^63, since the
// generator takes the seed truncated to a signed 64-bit integer. A value
// that rounds to 0 (1e-400) is the seed 0. 0 with VALUE set, or -1 with
// VALUE unchanged.
//
// PARSESIZE(TEXT, WIDTH, HEIGHT): "WxH", W and H whole numbers (PARSEWHOLE)
// from 1 to INT32_MAX. 0 with both set, or -1 with both unchanged.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>
#include <string_view>

// The most steps that a program draws when asked for a number of them: a
// tenth of the 64-bit range.
constexpr int64_t STEPSLIMIT = 922337203685477580;

int32_t PARSEWHOLE(std::string_view TEXT, int64_t MAXIMUM, int64_t& VALUE);
int32_t PARSESEED(std::string_view TEXT, double& VALUE);
int32_t PARSESIZE(std::string_view TEXT, int32_t& WIDTH, int32_t& HEIGHT);
