/*
 * Checks both directions between a saver's pace and the settings form: FORMOFPACE turns numbers
 * into the decimal texts shown, and READFORM turns texts back into numbers or names the field that
 * stops it. Both tests walk a table and compare field by field.
 */
#include "settingsform.h"

#include <gtest/gtest.h>

#include <string>

#include "pacing.h"

namespace {

TEST(SettingsForm, OpensWithThePaceInForce) {
    struct CASE {
        const char* WHAT;
        SAVERPACE PACE;
        PACEFORM WANT;
    };
    // A pace of {0, 0, 0, 0} fills the form with 600, 20000 and 2, not zeros. With PACED at -1 a
    // zero is kept, so speed 0 shows as "0".
    const CASE CASES[] = {
        {"unpaced: the defaults, as fast as it can", {0, 0, 0, 0}, {0, {"600", "20000", "2"}}},
        {"paced", {-1, 300, 5000, 9}, {-1, {"300", "5000", "9"}}},
        {"flat out with a rest", {-1, 0, DEFAULTDELAY, 60}, {-1, {"0", "20000", "60"}}},
        {"the largest", {-1, LARGESTSPEED, LARGESTDELAY, LARGESTLINGER}, {-1, {"1000001", "10000000", "60"}}},
    };
    for (const CASE& C : CASES) {
        const PACEFORM GOT = FORMOFPACE(C.PACE);
        EXPECT_EQ(GOT.PACED, C.WANT.PACED) << C.WHAT;
        for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) EXPECT_EQ(GOT.FIELDS[FIELD], C.WANT.FIELDS[FIELD]) << C.WHAT;
    }
}

TEST(SettingsForm, OkTakesWhatIsShownOrNamesTheFirstBadField) {
    struct CASE {
        const char* WHAT;
        PACEFORM FORM;
        FORMCHOICE WANT;
    };
    // Unpaced, "abc" is no error. When paced, one bad field zeroes all VALUES, even a good speed
    // of 300 before it; of two bad fields, "1e3" is named, not the later " 9".
    const CASE CASES[] = {
        {"fast, whatever the fields hold", {0, {"abc", "", "-1"}}, {FIELDNONE, 0, {0, 0, 0}}},
        {"paced", {-1, {"300", "5000", "9"}}, {FIELDNONE, -1, {300, 5000, 9}}},
        {"zeros", {-1, {"0", "0", "0"}}, {FIELDNONE, -1, {0, 0, 0}}},
        {"the largest", {-1, {"1000001", "10000000", "60"}}, {FIELDNONE, -1, {1000001, 10000000, 60}}},
        {"speed past its largest", {-1, {"1000002", "5000", "9"}}, {FIELDSPEED, -1, {0, 0, 0}}},
        {"an empty delay", {-1, {"300", "", "9"}}, {FIELDDELAY, -1, {0, 0, 0}}},
        {"linger past its largest", {-1, {"300", "5000", "61"}}, {FIELDLINGER, -1, {0, 0, 0}}},
        {"the first bad field", {-1, {"300", "1e3", " 9"}}, {FIELDDELAY, -1, {0, 0, 0}}},
    };
    for (const CASE& C : CASES) {
        const FORMCHOICE GOT = READFORM(C.FORM);
        EXPECT_EQ(GOT.BADFIELD, C.WANT.BADFIELD) << C.WHAT;
        EXPECT_EQ(GOT.PACED, C.WANT.PACED) << C.WHAT;
        for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) EXPECT_EQ(GOT.VALUES[FIELD], C.WANT.VALUES[FIELD]) << C.WHAT;
    }
}

}  // namespace
