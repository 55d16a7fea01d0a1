/*
 * Checks the rules a setup applies to text and stored values: READPACEPROPERTY sorts a property
 * into absent, good or bad, NAMESVELMORA tells whether a value names the saver's file, and
 * SAMEVALUE compares two stored values. A STOREDVALUE here is a presence flag (-1 or 0), a type
 * number and raw bytes, so terminating zeros count as part of the bytes.
 */
#include "setuprules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct PROPERTYCASE {
    const char* TEXT;
    int64_t LARGEST;
    PACEPROPERTY WANT;
};

TEST(SetupRules, APacePropertyIsDecimalDigitsWithinItsRange) {
    // The limit is on the value, not the digit count: 29 digits with leading zeros still read as
    // 12. Empty text is absent rather than bad, and both give VALUE 0, so only KIND tells them
    // from a real "0".
    const PROPERTYCASE CASES[] = {
        {"", 1000001, {PROPERTYABSENT, 0}},
        {"0", 1000001, {PROPERTYGOOD, 0}},
        {"600", 1000001, {PROPERTYGOOD, 600}},
        {"007", 1000001, {PROPERTYGOOD, 7}},
        {"1000001", 1000001, {PROPERTYGOOD, 1000001}},
        {"1000002", 1000001, {PROPERTYBAD, 0}},
        {"60", 60, {PROPERTYGOOD, 60}},
        {"61", 60, {PROPERTYBAD, 0}},
        {"abc", 1000001, {PROPERTYBAD, 0}},
        {"1 2", 1000001, {PROPERTYBAD, 0}},
        {" 5", 1000001, {PROPERTYBAD, 0}},
        {"5 ", 1000001, {PROPERTYBAD, 0}},
        {"-1", 1000001, {PROPERTYBAD, 0}},
        {"+5", 1000001, {PROPERTYBAD, 0}},
        {"0x10", 1000001, {PROPERTYBAD, 0}},
        {"5.0", 1000001, {PROPERTYBAD, 0}},
        {"99999999999", 1000001, {PROPERTYBAD, 0}},
        // Wraps to 5 in 32 bits, and to 3 in 64 bits.
        {"4294967301", 1000001, {PROPERTYBAD, 0}},
        {"18446744073709551619", 1000001, {PROPERTYBAD, 0}},
        {"00000000000000000000000000012", 1000001, {PROPERTYGOOD, 12}},
    };
    for (const PROPERTYCASE& CASE : CASES) {
        const PACEPROPERTY GOT = READPACEPROPERTY(CASE.TEXT, CASE.LARGEST);
        // The quotes make blanks visible in a failure, telling " 5" from "5 ".
        EXPECT_EQ(GOT.KIND, CASE.WANT.KIND) << '"' << CASE.TEXT << '"';
        EXPECT_EQ(GOT.VALUE, CASE.WANT.VALUE) << '"' << CASE.TEXT << '"';
    }
}

// Builds a present value of type 1; size + 1 takes in the terminating zero that c_str()
// guarantees.
STOREDVALUE SZ(const std::string& TEXT) { return STOREDVALUE{-1, 1, std::string(TEXT.c_str(), TEXT.size() + 1)}; }

TEST(SetupRules, TheSaverIsVelmorasWhileItNamesVelmoraScr) {
    struct CASE {
        STOREDVALUE VALUE;
        int32_t WANT;
    };
    // Only the whole last path component counts, in either case and after either slash. Types 1
    // and 2 are accepted, type 3 is not. The 35 bytes of the type 2 case end in two zeros, the
    // written one and the literal's own.
    const CASE CASES[] = {
        {SZ("C:\\windows\\system32\\velmora.scr"), -1},
        {SZ("C:\\WINDOWS\\System32\\VELMORA.SCR"), -1},
        {STOREDVALUE{-1, 2, std::string("%SystemRoot%\\system32\\velmora.scr\0", 35)}, -1},
        {SZ("velmora.scr"), -1},
        {SZ("C:/windows/system32/velmora.scr"), -1},
        {SZ("C:\\windows\\system32\\other.scr"), 0},
        {SZ("C:\\windows\\system32\\myvelmora.scr"), 0},
        {SZ("C:\\windows\\system32\\velmora.scr.old"), 0},
        {SZ("C:\\velmora.scr\\other.scr"), 0},
        {SZ(""), 0},
        {STOREDVALUE{0, 0, std::string()}, 0},
        // The same bytes as a string, but of another type.
        {STOREDVALUE{-1, 3, std::string("velmora.scr", 12)}, 0},
        // A string without its terminating zero still names the file.
        {STOREDVALUE{-1, 1, std::string("velmora.scr")}, -1},
    };
    for (const CASE& C : CASES) EXPECT_EQ(NAMESVELMORA(C.VALUE), C.WANT) << C.VALUE.BYTES;
}

TEST(SetupRules, AValueIsTheInstallsWhileTypeAndBytesAreTheSame) {
    const STOREDVALUE ABSENT{0, 0, std::string()};
    // 600 is 0x258, stored low byte first as 58 02 00 00. The explicit length 4 keeps the zero
    // bytes, where a plain literal would stop after two.
    const STOREDVALUE DWORD600{-1, 4, std::string("\x58\x02\0\0", 4)};
    EXPECT_EQ(SAMEVALUE(ABSENT, ABSENT), -1);
    EXPECT_EQ(SAMEVALUE(DWORD600, DWORD600), -1);
    EXPECT_EQ(SAMEVALUE(DWORD600, ABSENT), 0);
    EXPECT_EQ(SAMEVALUE(ABSENT, DWORD600), 0);
    EXPECT_EQ(SAMEVALUE(DWORD600, STOREDVALUE{-1, 4, std::string("\x2C\x01\0\0", 4)}), 0);
    // The bytes of 600, as a binary value: not the install's DWORD.
    EXPECT_EQ(SAMEVALUE(DWORD600, STOREDVALUE{-1, 3, std::string("\x58\x02\0\0", 4)}), 0);
}

}  // namespace
