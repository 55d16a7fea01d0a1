// The composition of the abort report, every branch of its wording.
#include <gtest/gtest.h>

#include <string>

#include "reporttext.h"

namespace {

struct REPORTCASE {
    int32_t ERRORNUMBER;
    int32_t LINE;
    // Null leaves out the whole location, even when a procedure is given; empty text does not, so
    // two empty names still give "::()".
    const char* MODULE;
    // Null drops the "::" as well, giving "M()", while empty text keeps it, giving "Velmora::()".
    const char* PROCEDURE;
    const char* TEXT;
};

// The returned length leaves out the closing null, which must stand right after the text, so a
// report of 1023 characters needs 1024 bytes in OUT.
std::string COMPOSED(int32_t ERRORNUMBER, int32_t LINE, const char* MODULE, const char* PROCEDURE) {
    char OUT[REPORTCAPACITY];
    const size_t LENGTH = COMPOSEREPORT(OUT, ERRORNUMBER, LINE, MODULE, PROCEDURE);
    EXPECT_EQ(OUT[LENGTH], '\0');
    return std::string(OUT, LENGTH);
}

TEST(ReportText, Wording) {
    // Numbers 1 and 9 to 14 carry a description in brackets; others, such as 7, 0 and negative
    // ones, appear as the bare number.
    const REPORTCASE CASES[] = {
        {1, 71, "QZ_ScreenSaverKit", "SETUPSCREENMODE",
         "\nAborting due to runtime error 1 (illegal function call) at line 71 of QZ_ScreenSaverKit::SETUPSCREENMODE()\n\n"},
        {12, -1, "Velmora", "", "\nAborting due to runtime error 12 (\"segmentation violation\" signal) in Velmora::()\n\n"},
        {9, -1, nullptr, nullptr, "\nAborting due to runtime error 9 (\"interrupted\" signal)\n\n"},
        {10, -1, "M", nullptr, "\nAborting due to runtime error 10 (\"illegal instruction\" signal) in M()\n\n"},
        {11, 0, "M", "P", "\nAborting due to runtime error 11 (\"floating point error\" signal) in M::P()\n\n"},
        {13, 5, "M", nullptr, "\nAborting due to runtime error 13 (\"termination request\" signal) at line 5 of M()\n\n"},
        {14, 2, nullptr, "P", "\nAborting due to runtime error 14 (\"abnormal termination\" signal) at line 2\n\n"},
        {7, -1, "M", "P", "\nAborting due to runtime error 7 in M::P()\n\n"},
        {0, -1, nullptr, nullptr, "\nAborting due to runtime error 0\n\n"},
        {-3, 1, "", "", "\nAborting due to runtime error -3 at line 1 of ::()\n\n"},
        {INT32_MIN, INT32_MAX, nullptr, nullptr, "\nAborting due to runtime error -2147483648 at line 2147483647\n\n"},
    };
    for (const REPORTCASE& CASE : CASES) {
        EXPECT_EQ(COMPOSED(CASE.ERRORNUMBER, CASE.LINE, CASE.MODULE, CASE.PROCEDURE), CASE.TEXT);
    }
}

// The report keeps its first 1023 characters: the cut can fall inside the
// module, inside the procedure, or drop just the final line feeds.
TEST(ReportText, CutAt1023Characters) {
    const std::string HEAD = "\nAborting due to runtime error 1 (illegal function call) at line 71 of ";
    const std::string LONGNAME(3000, 'N');
    const std::string WHOLE = HEAD + LONGNAME + "::P()\n\n";
    // The name alone is longer than the limit, so "::P()" and the line feeds never appear.
    EXPECT_EQ(COMPOSED(1, 71, LONGNAME.c_str(), "P"), WHOLE.substr(0, 1023));

    const std::string LONGPROC(2000, 'p');
    EXPECT_EQ(COMPOSED(1, 71, "M", LONGPROC.c_str()), (HEAD + "M::" + LONGPROC).substr(0, 1023));

    // A module that makes the whole report 1024 characters long loses only
    // the last line feed; one shorter keeps everything.
    const size_t FIXED = HEAD.size() + std::string("::()\n\n").size();
    // HEAD has 71 characters and the ending 6, so FIXED is 77 and 946 letters fill the report to
    // exactly 1023.
    const std::string FITTING(1023 - FIXED, 'F');
    EXPECT_EQ(COMPOSED(1, 71, FITTING.c_str(), ""), HEAD + FITTING + "::()\n\n");
    const std::string OVER(1024 - FIXED, 'F');
    EXPECT_EQ(COMPOSED(1, 71, OVER.c_str(), ""), HEAD + OVER + "::()\n");
}

}  // namespace
