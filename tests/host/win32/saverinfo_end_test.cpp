// The end of the process as it touches the host's SAVERINFO record: an
// orderly end releases the class-name text, an end that a fault begins
// releases nothing (the fault may have struck inside the allocator) and
// still writes its report. Each case runs saverinfoprobe as a child.
#include <gtest/gtest.h>

#include <string>

#include "runchild.h"

namespace {

CHILDRESULT RUNPROBE(const std::string& MODE) {
    return RUNCHILD(SIBLINGPROGRAM("velmora_saverinfoprobe"), {MODE}, 0);
}

TEST(SaverInfoEnd, OrderlyEndReleasesTheClassName) {
    const CHILDRESULT CHILD = RUNPROBE("end");
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, 0);
    EXPECT_EQ(CHILD.OUTPUT, "[name released]");
    EXPECT_EQ(CHILD.ERRORS, "");
}

TEST(SaverInfoEnd, FaultReleasesNothing) {
    const CHILDRESULT CHILD = RUNPROBE("fault");
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, 12);
    EXPECT_EQ(CHILD.OUTPUT, "");
    EXPECT_EQ(CHILD.ERRORS, "\nAborting due to runtime error 12 (\"segmentation violation\" signal) in Velmora::()\n\n");
}

TEST(SaverInfoEnd, OutOfMemoryReleasesNothingAndWritesOnlyTheReport) {
    const CHILDRESULT CHILD = RUNPROBE("outofmemory");
    ASSERT_EQ(CHILD.STARTED, -1);
    EXPECT_EQ(CHILD.EXITCODE, 14);
    EXPECT_EQ(CHILD.OUTPUT, "");
    EXPECT_EQ(CHILD.ERRORS, "\nAborting due to runtime error 14 (\"abnormal termination\" signal) in Velmora::()\n\n");
}

}  // namespace
