// The orderly end and the abort report, seen from outside: each case runs
// the probe program as a child process and compares its exact standard
// streams and exit code.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runchild.h"

namespace {

struct ENDCASE {
    const char* MODE;
    int32_t EXITCODE;
    const char* ERRORS;  // the exact standard error
};

const std::string RECORDDESTROYED = "[record destroyed]";

void PrintTo(const ENDCASE& CASE, std::ostream* OUT) { *OUT << CASE.MODE; }

std::string REPORTFOR(const std::string& MIDDLE) { return "\nAborting due to runtime error " + MIDDLE + "\n\n"; }

CHILDRESULT RUNPROBE(const std::string& MODE, int32_t MERGE) {
    return RUNCHILD(SIBLINGPROGRAM("velmora_endprobe"), {MODE}, MERGE);
}

// AddressSanitizer's allocator, told to return null, still says so in a line
// of its own on standard error; that line is the sanitizer's, not the
// program's, and is left out of the comparison.
std::string WITHOUTSANITIZERWARNING(const std::string& ERRORS) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string MARK = "WARNING: AddressSanitizer failed to allocate";
    const size_t END = ERRORS.find('\n');
    if (ERRORS.starts_with("==") && END != std::string::npos && ERRORS.find(MARK) < END) return ERRORS.substr(END + 1);
#endif
    return ERRORS;
}

class EndOfProcess : public ::testing::TestWithParam<ENDCASE> {};

TEST_P(EndOfProcess, WritesExactReportAndExitCode) {
    const ENDCASE& CASE = GetParam();
    const CHILDRESULT CHILD = RUNPROBE(CASE.MODE, 0);
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, CASE.EXITCODE);
    EXPECT_EQ(WITHOUTSANITIZERWARNING(CHILD.ERRORS), CASE.ERRORS);
}

const std::string CANVASREPORT =
    REPORTFOR("1 (illegal function call) at line 71 of QZ_ScreenSaverKit::SETUPSCREENMODE()");
const std::string MAINFAULT = REPORTFOR("12 (\"segmentation violation\" signal) in Velmora::()");
const std::string WINDOWFAULT =
    REPORTFOR("12 (\"segmentation violation\" signal) in QZ_ScreenSaverKit::SCREENSAVERPROC()");
const std::string TERMREPORT = REPORTFOR("13 (\"termination request\" signal) in Velmora::()");
const std::string FPEREPORT = REPORTFOR("11 (\"floating point error\" signal) in Velmora::()");
const std::string INTERRUPTREPORT = REPORTFOR("9 (\"interrupted\" signal) in Velmora::()");
const std::string ILLEGALREPORT = REPORTFOR("10 (\"illegal instruction\" signal) in Velmora::()");
const std::string UNNAMEDTHREADREPORT = REPORTFOR("13 (\"termination request\" signal)");
const std::string ABORTREPORTTEXT = REPORTFOR("14 (\"abnormal termination\" signal) in Velmora::()");
const std::string LONGREPORT =
    ("\nAborting due to runtime error 1 (illegal function call) at line 71 of " + std::string(2000, 'M'))
        .substr(0, 1023);

INSTANTIATE_TEST_SUITE_P(
    Probe, EndOfProcess,
    ::testing::Values(ENDCASE{"canvas", 1, CANVASREPORT.c_str()},
                      ENDCASE{"canvasnomemory", 1, CANVASREPORT.c_str()},
                      ENDCASE{"outofmemory", 14, ABORTREPORTTEXT.c_str()},
                      ENDCASE{"memoryfault", 12, MAINFAULT.c_str()},
                      ENDCASE{"windowfault", 12, WINDOWFAULT.c_str()},
                      ENDCASE{"stackoverflow", 12, MAINFAULT.c_str()},
                      ENDCASE{"term", 13, TERMREPORT.c_str()},
                      ENDCASE{"fpe", 11, FPEREPORT.c_str()},
                      ENDCASE{"divide", 11, FPEREPORT.c_str()},
                      ENDCASE{"abort", 14, ABORTREPORTTEXT.c_str()},
                      ENDCASE{"nomodule", 14, ABORTREPORTTEXT.c_str()},
                      ENDCASE{"interrupt", 9, INTERRUPTREPORT.c_str()},
                      ENDCASE{"illegal", 10, ILLEGALREPORT.c_str()},
                      ENDCASE{"trap", 10, ILLEGALREPORT.c_str()},
                      ENDCASE{"nolocation", 13, UNNAMEDTHREADREPORT.c_str()},
                      ENDCASE{"longmodule", 1, LONGREPORT.c_str()},
                      ENDCASE{"threadend", 0, ""},
                      ENDCASE{"threadendcode", 7, ""},
                      ENDCASE{"twoends", 0, ""},
                      ENDCASE{"endinend", 0, ""},
                      ENDCASE{"faultinend", 1, CANVASREPORT.c_str()},
                      ENDCASE{"faultinnormalend", 12, MAINFAULT.c_str()}),
    [](const ::testing::TestParamInfo<ENDCASE>& INFO) { return std::string(INFO.param.MODE); });

// The end hook runs first, then the static destruction, and the report is
// the very last thing written.
TEST(EndOrder, HookThenDestructionThenReport) {
    const CHILDRESULT CHILD = RUNPROBE("order", -1);
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, 1);
    EXPECT_EQ(CHILD.OUTPUT, "[hook]" + RECORDDESTROYED + CANVASREPORT);
}

// The arguments that the process was started with, split by the
// platform's rules, are there for COMMANDARG.
TEST(ProcessStart, StoresTheArguments) {
    const CHILDRESULT CHILD = RUNCHILD(SIBLINGPROGRAM("velmora_endprobe"), {"arguments", "/P", "12 34"}, 0);
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, 0);
    EXPECT_EQ(CHILD.OUTPUT, "[/P][12 34][]" + RECORDDESTROYED);
    EXPECT_EQ(CHILD.ERRORS, "");
}

// The static record is destroyed exactly once, even when a second thread
// calls ENDPROGRAM while the first end runs.
TEST(EndOrder, DestructionRunsOnce) {
    for (const char* MODE : {"canvas", "twoends", "endinend", "threadend"}) {
        const CHILDRESULT CHILD = RUNPROBE(MODE, 0);
        ASSERT_EQ(CHILD.STARTED, -1);
        EXPECT_EQ(CHILD.OUTPUT, RECORDDESTROYED) << MODE;
    }
}

}  // namespace
