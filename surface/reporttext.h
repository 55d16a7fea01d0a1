// The text of the abort report.
//
// COMPOSEREPORT writes into OUT (REPORTCAPACITY bytes) the report for
// ERRORNUMBER at LINE (-1 or 0: no line) of MODULE, naming PROCEDURE (both
// may be null: absent; "" is a present, empty name):
//   "\nAborting due to runtime error N (text) at line L of MODULE::PROC()\n\n"
// cut to its first REPORTLIMIT characters, followed by a NUL. Returns the
// length written, without the NUL. Allocates nothing, so a fault handler may
// call it.
//
// Implemented once, in portable C++.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t REPORTLIMIT = 1023;
constexpr size_t REPORTCAPACITY = REPORTLIMIT + 1;

size_t COMPOSEREPORT(char* OUT, int32_t ERRORNUMBER, int32_t LINE, const char* MODULE, const char* PROCEDURE);
