// Short texts: lower-casing and number parsing.
//
// LOWERCASE: a new text of the same length with ASCII A-Z lowered; every
// other byte copied unchanged.
// PARSENUMBER: reads a number from the start of TEXT (any bytes, any length,
// never read past its end): leading blanks (character 32 only) skipped;
// "&B", "&H", "&O" and "&" prefixes read binary, hexadecimal and octal
// integers modulo 2^64 taken as signed; a text starting "0x" or "0X" gives 0;
// otherwise a decimal floating-point number where D and d also mark the
// exponent, correctly rounded, with "." as the decimal point whatever the
// locale. No number gives 0.
// DIGITVALUE: the value of C as a digit of BASE (2 to 16; a-f and A-F are
// 10 to 15), or -1 when it is none.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

std::string LOWERCASE(std::string_view TEXT);
double PARSENUMBER(std::string_view TEXT);
int32_t DIGITVALUE(char C, int32_t BASE);
