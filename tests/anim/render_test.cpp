// The headless renderer: its argument parsing and BMP header in process,
// and the real executable run as a child for exit codes, messages, the
// written file and what it leaves behind on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animtesting.h"
#include "bmpheader.h"
#include "headlessrun.h"
#include "renderargs.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The count of 9 is the program name and four pairs. The seed starts with a dash and still has to
// be read as a value, not as an option.
TEST(RenderArgs, ReadsEveryOption) {
    const char* ARGV[] = {"velmora-render", "--out", "a.bmp", "--steps", "300000", "--size", "1280x720",
                          "--seed", "-36.9"};
    RENDERARGS ARGS;
    std::string MESSAGE;
    ASSERT_EQ(PARSERENDERARGS(9, ARGV, ARGS, MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(ARGS.SEED, -36.9);
    EXPECT_EQ(ARGS.WIDTH, 1280);
    EXPECT_EQ(ARGS.HEIGHT, 720);
    EXPECT_EQ(ARGS.STEPS, 300000);
    EXPECT_EQ(ARGS.OUTPATH, "a.bmp");
}

// Each row spoils one value of an otherwise valid command line, so the message can only come from
// that value. Some rows sit just past a limit: 2147483648 is one more than a signed 32-bit integer
// holds, and the twenty nines do not fit in 64 bits.
TEST(RenderArgs, RefusesWhatIsNotAValidValue) {
    const struct {
        const char* OPTION;
        const char* VALUE;
        const char* MESSAGE;
    } CASES[] = {
        {"--seed", "abc", "bad --seed abc: want a finite number"},
        {"--seed", "12a", "bad --seed 12a: want a finite number"},
        {"--seed", "nan", "bad --seed nan: want a finite number"},
        {"--seed", "inf", "bad --seed inf: want a finite number"},
        {"--seed", "1e300", "bad --seed 1e300: want a finite number"},
        {"--seed", "", "bad --seed : want a finite number"},
        {"--size", "0x10", "bad --size 0x10: want WxH, each 1 or more"},
        {"--size", "10x0", "bad --size 10x0: want WxH, each 1 or more"},
        {"--size", "-5x10", "bad --size -5x10: want WxH, each 1 or more"},
        {"--size", "10x", "bad --size 10x: want WxH, each 1 or more"},
        {"--size", "x10", "bad --size x10: want WxH, each 1 or more"},
        {"--size", "10x10x", "bad --size 10x10x: want WxH, each 1 or more"},
        {"--size", "2147483648x1", "bad --size 2147483648x1: want WxH, each 1 or more"},
        {"--size", "1e3x5", "bad --size 1e3x5: want WxH, each 1 or more"},
        {"--steps", "-1", "bad --steps -1: want a whole number of 0 or more"},
        {"--steps", "1.5", "bad --steps 1.5: want a whole number of 0 or more"},
        {"--steps", "99999999999999999999", "bad --steps 99999999999999999999: want a whole number of 0 or more"},
        {"--out", "", "bad --out: want a file name"},
    };
    for (const auto& CASE : CASES) {
        std::vector<const char*> ARGV = {"velmora-render", "--seed", "1", "--size", "8x8", "--steps", "5",
                                         "--out", "x.bmp"};
        // Options sit at the odd places 1 to 7 and their values one further on, so K + 1 reaches
        // at most 8, the last entry. For --size the match is at 3 and the value at 4 is replaced.
        for (size_t K = 1; K < ARGV.size(); K += 2) {
            if (std::strcmp(ARGV[K], CASE.OPTION) == 0) ARGV[K + 1] = CASE.VALUE;
        }
        RENDERARGS ARGS;
        std::string MESSAGE;
        EXPECT_EQ(PARSERENDERARGS(static_cast<int>(ARGV.size()), ARGV.data(), ARGS, MESSAGE), -1)
            << CASE.OPTION << " " << CASE.VALUE;
        EXPECT_EQ(MESSAGE, CASE.MESSAGE);
    }
}

// Only one problem is reported at a time: the bare program name lacks all four options and names
// --seed. The last three rows also lack options, but the fault met while reading the arguments has
// to win over the missing ones.
TEST(RenderArgs, RefusesMissingUnknownAndRepeatedOptions) {
    const struct {
        std::vector<const char*> ARGV;
        const char* MESSAGE;
    } CASES[] = {
        {{"r"}, "missing --seed"},
        {{"r", "--seed", "1", "--size", "8x8", "--steps", "5"}, "missing --out"},
        {{"r", "--seed", "1", "--size", "8x8", "--out", "x"}, "missing --steps"},
        {{"r", "--seed", "1", "--steps", "5", "--out", "x"}, "missing --size"},
        {{"r", "--seed"}, "option --seed needs a value"},
        {{"r", "--colour", "red"}, "unknown option --colour"},
        {{"r", "--seed", "1", "--seed", "2"}, "option --seed given twice"},
    };
    for (const auto& CASE : CASES) {
        RENDERARGS ARGS;
        std::string MESSAGE;
        EXPECT_EQ(PARSERENDERARGS(static_cast<int>(CASE.ARGV.size()), CASE.ARGV.data(), ARGS, MESSAGE), -1);
        EXPECT_EQ(MESSAGE, CASE.MESSAGE);
    }
}

// Reads four bytes, lowest first. The top byte is made unsigned before the shift, since a value of
// 128 or more would reach the sign bit of an int. The bytes FB FF FF FF give 0xFFFFFFFB, which the
// height check below reads as -5.
uint32_t WORDAT(const unsigned char* AT) {
    return AT[0] | (AT[1] << 8) | (AT[2] << 16) | (static_cast<uint32_t>(AT[3]) << 24);
}

TEST(BmpHeader, DescribesATopDown32BitPicture) {
    unsigned char HEADER[BMPHEADERBYTES];
    ASSERT_EQ(MAKEBMPHEADER(7, 5, HEADER), 0);
    EXPECT_EQ(HEADER[0], 'B');
    EXPECT_EQ(HEADER[1], 'M');
    EXPECT_EQ(WORDAT(HEADER + 2), 54u + 7 * 5 * 4);
    EXPECT_EQ(WORDAT(HEADER + 10), 54u);
    EXPECT_EQ(WORDAT(HEADER + 14), 40u);
    EXPECT_EQ(WORDAT(HEADER + 18), 7u);
    // A negative height tells a BMP reader that the first row stored is the top one, so the rows
    // can be stored in canvas order.
    EXPECT_EQ(static_cast<int32_t>(WORDAT(HEADER + 22)), -5);
    EXPECT_EQ(HEADER[26] | (HEADER[27] << 8), 1);
    EXPECT_EQ(HEADER[28] | (HEADER[29] << 8), 32);
    EXPECT_EQ(WORDAT(HEADER + 30), 0u);
    EXPECT_EQ(WORDAT(HEADER + 34), 7u * 5 * 4);
}

// The file size has to fit in an unsigned 32-bit field. 65536 x 16384 pixels of 4 bytes are
// exactly 2^32 and one too many; 32768 x 32767 pixels take 4294836224 bytes, which leaves room for
// the header.
TEST(BmpHeader, RefusesSizesTheFormatCannotHold) {
    unsigned char HEADER[BMPHEADERBYTES];
    EXPECT_EQ(MAKEBMPHEADER(0, 5, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(5, -1, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(65536, 16384, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(32768, 32767, HEADER), 0);
}

#ifndef _WIN32

struct OUTCOME {
    int CODE;
    std::string OUT, ERR;
};

// Gives each test its own temporary directory, which holds the pictures as well as the captured
// output, so LEFTOVERS can show whatever a run left there.
class Renderer : public ::testing::Test {
protected:
    std::string DIR;

    void SetUp() override {
        // A writable array, because mkdtemp puts the final name in place of the X's.
        char TEMPLATE[] = "/tmp/velmora-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(TEMPLATE), nullptr);
        DIR = TEMPLATE;
    }

    void TearDown() override {
        // TearDown also runs after a failed SetUp; DIR is then still empty and there is nothing to
        // remove.
        if (!DIR.empty()) std::system(("rm -rf '" + DIR + "'").c_str());
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string READ(const std::string& PATH) {
        std::ifstream IN(PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(IN), std::istreambuf_iterator<char>());
    }

    // Runs the renderer with ARGS (already quoted for the shell), under a
    // memory limit in KiB when LIMIT is not 0.
    OUTCOME RUN(const std::string& ARGS, long LIMIT = 0) const {
        std::string COMMAND = "'" VELMORA_RENDER_PATH "' " + ARGS + " >'" + DIR + "/out' 2>'" + DIR + "/err'";
        // The limit is set in the shell that system starts, so it binds the renderer and not the
        // test process.
        if (LIMIT != 0) COMMAND = "ulimit -v " + std::to_string(LIMIT) + "; exec " + COMMAND;
        const int STATUS = std::system(COMMAND.c_str());
        OUTCOME RESULT;
        // A shell that did not exit normally gives -1, which matches none of the codes the tests
        // expect.
        RESULT.CODE = WIFEXITED(STATUS) ? WEXITSTATUS(STATUS) : -1;
        RESULT.OUT = READ(DIR + "/out");
        RESULT.ERR = READ(DIR + "/err");
        return RESULT;
    }

    // The names in DIR other than the captured output.
    std::string LEFTOVERS() const {
        // The shell creates the list file itself, so it has to be filtered out too. With -x only
        // whole names match: a file called out.bmp would still be reported.
        const std::string LIST = DIR + "/list";
        std::system(("ls -A '" + DIR + "' | grep -v -x -e out -e err -e list >'" + LIST + "'").c_str());
        return READ(LIST);
    }
};

TEST_F(Renderer, BadArgumentsGetOneLineAndExitCodeTwoAndLeaveNoFile) {
    const std::string OUT = " --out '" + DIR + "/pic.bmp'";
    const struct {
        std::string ARGS;
        const char* MESSAGE;
    } CASES[] = {
        {"", "velmora-render: missing --seed"},
        {"--seed 1 --size 8x8 --steps 5", "velmora-render: missing --out"},
        {"--seed x1 --size 8x8 --steps 5" + OUT, "velmora-render: bad --seed x1"},
        {"--seed 1 --size 0x8 --steps 5" + OUT, "velmora-render: bad --size 0x8"},
        {"--seed 1 --size 8x-3 --steps 5" + OUT, "velmora-render: bad --size 8x-3"},
        {"--seed 1 --size 8x8 --steps many" + OUT, "velmora-render: bad --steps many"},
        {"--seed 1 --size 70000x70000 --steps 5" + OUT, "velmora-render: a 70000x70000 picture is too large for a BMP file"},
        {"--seed 1 --size 8x8 --steps 5 --out '" + DIR + "/no/such/dir/pic.bmp'", "velmora-render: cannot write "},
    };
    for (const auto& CASE : CASES) {
        const OUTCOME RESULT = RUN(CASE.ARGS);
        EXPECT_EQ(RESULT.CODE, 2) << CASE.ARGS;
        // Only the start of the message is compared, so the row need not spell out the rest of the
        // line; the count below makes sure that it is one line.
        EXPECT_EQ(RESULT.ERR.rfind(CASE.MESSAGE, 0), 0u) << RESULT.ERR;
        EXPECT_EQ(std::count(RESULT.ERR.begin(), RESULT.ERR.end(), '\n'), 1) << RESULT.ERR;
        EXPECT_EQ(RESULT.OUT, "");
        EXPECT_EQ(LEFTOVERS(), "") << CASE.ARGS;
    }
}

TEST_F(Renderer, CanvasThatCannotBeHadLeavesNoPartialFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit allows";
#endif
    // 16000 x 16000 pixels need 1 GB; the process may have 300 MB.
    const OUTCOME RESULT = RUN("--seed 1 --size 16000x16000 --steps 5 --out '" + DIR + "/pic.bmp'", 300000);
    EXPECT_EQ(RESULT.CODE, 2);
    // Compared whole, so any further output on the error stream fails the test.
    EXPECT_EQ(RESULT.ERR, "velmora-render: no memory for a 16000x16000 canvas\n");
    EXPECT_EQ(LEFTOVERS(), "");
}

// The file is the header and then the canvas block byte for byte, the same
// canvas that the run cycle draws in this process; a second render of the
// same seed and size gives the same file, and replaces the one there.
TEST_F(Renderer, WritesTheCanvasAndDrawsTheSamePictureTwice) {
    const std::string FIRST = DIR + "/first.bmp";
    const std::string SECOND = DIR + "/second.bmp";
    // The fraction in this seed is deliberate: the second render and the run in this process use
    // 2024, so equal pictures show that 2024.9 seeds the same sequence.
    const OUTCOME RESULT = RUN("--seed 2024.9 --size 97x61 --steps 12000 --out '" + FIRST + "'");
    ASSERT_EQ(RESULT.CODE, 0) << RESULT.ERR;
    EXPECT_EQ(RESULT.OUT.rfind("velmora-render: 12000 steps, 0 cycles completed, ", 0), 0u) << RESULT.OUT;
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the renderer has to replace it.
    std::ofstream(SECOND) << "an older file";
    ASSERT_EQ(RUN("--seed 2024 --size 97x61 --steps 12000 --out '" + SECOND + "'").CODE, 0);
    const std::string ONE = READ(FIRST);
    EXPECT_EQ(ONE, READ(SECOND));
    EXPECT_EQ(LEFTOVERS(), "first.bmp\nsecond.bmp\n");

    RUNSTATE& STATE = ZEROSTATE();
    // The black fill makes any pixel that the run's start fails to paint show up as a difference.
    ASSERT_TRUE(OPENFILLED(STATE, 97, 61, OPAQUEBLACK));
    SEEDRANDOM(2024);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, 12000);
    unsigned char HEADER[BMPHEADERBYTES];
    ASSERT_EQ(MAKEBMPHEADER(97, 61, HEADER), 0);
    // Both parts are built with explicit lengths because the bytes include zeros. The canvas part
    // is 97 x 61 x 4 = 23668 bytes.
    const std::string EXPECTED = std::string(reinterpret_cast<const char*>(HEADER), sizeof HEADER) +
                                 std::string(static_cast<const char*>(CANVASPTR()), 97 * 61 * 4);
    // Compared outside the macro so that a mismatch prints the size instead of the whole binary
    // content.
    EXPECT_TRUE(ONE == EXPECTED) << "file of " << ONE.size() << " bytes";
}

TEST_F(Renderer, NoStepsGiveAWhitePicture) {
    const std::string PATH = DIR + "/white.bmp";
    ASSERT_EQ(RUN("--seed 3 --size 5x3 --steps 0 --out '" + PATH + "'").CODE, 0);
    const std::string PICTURE = READ(PATH);
    ASSERT_EQ(PICTURE.size(), 54u + 5 * 3 * 4);
    // With no steps only the white fill of the run's start is seen: 15 pixels, 60 bytes of FF, the
    // alpha bytes included.
    EXPECT_EQ(PICTURE.substr(54), std::string(5 * 3 * 4, '\xFF'));
}

#endif

}  // namespace
