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
#include "rendertesting.h"
#include "tempname.h"

namespace {

// The options come in another order than in the tests below, so their order is shown not to
// matter. The count of 9 is the program name and four pairs.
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

// 1e-400 is too small for a double and becomes 0, which is accepted, while values too large are
// refused. Just below 2^63 doubles lie 1024 apart, so 9223372036854774784 is 2^63 - 1024.
TEST(RenderArgs, ReadsTheDecimalFormsOfASeed) {
    const struct {
        const char* TEXT;
        double SEED;
    } CASES[] = {
        {"42", 42.0},
        {"+5", 5.0},
        {"-7.5", -7.5},
        {".5", 0.5},
        {"3.", 3.0},
        {"1e6", 1e6},
        {"-2.5E+3", -2500.0},
        {"1e-400", 0.0},
        // The largest doubles below 2^63.
        {"9223372036854774784", 9223372036854774784.0},
        {"-9223372036854774784", -9223372036854774784.0},
    };
    for (const auto& CASE : CASES) {
        const char* ARGV[] = {"r", "--seed", CASE.TEXT, "--size", "8x8", "--steps", "5", "--out", "x.bmp"};
        RENDERARGS ARGS;
        std::string MESSAGE;
        ASSERT_EQ(PARSERENDERARGS(9, ARGV, ARGS, MESSAGE), 0) << CASE.TEXT << ": " << MESSAGE;
        EXPECT_EQ(ARGS.SEED, CASE.SEED) << CASE.TEXT;
    }
}

TEST(RenderArgs, RefusesWhatIsNotAValidValue) {
    const char* const SEEDRULE = ": want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6";
    const char* const SIZERULE = ": want WxH, whole numbers from 1 to 2147483647";
    const char* const STEPSRULE = ": want a whole number from 0 to 922337203685477580";
    // RULE is the end of the message, after the option and the value. Some near misses: "0x10" as
    // a size has a width of 0, 2147483648 is one more than a signed 32-bit number holds, and
    // 922337203685477581 is one past the largest step count.
    const struct {
        const char* OPTION;
        const char* VALUE;
        const char* RULE;
    } CASES[] = {
        {"--seed", "abc", SEEDRULE},
        {"--seed", "12a", SEEDRULE},
        {"--seed", "nan", SEEDRULE},
        {"--seed", "inf", SEEDRULE},
        {"--seed", "-infinity", SEEDRULE},
        {"--seed", "0x10", SEEDRULE},
        {"--seed", "0x1p3", SEEDRULE},
        // Blanks before and after alike: strtod alone would take the first.
        {"--seed", " 5", SEEDRULE},
        {"--seed", "5 ", SEEDRULE},
        {"--seed", "\t5", SEEDRULE},
        {"--seed", "", SEEDRULE},
        {"--seed", "-", SEEDRULE},
        {"--seed", ".", SEEDRULE},
        {"--seed", "1e", SEEDRULE},
        {"--seed", "1e+", SEEDRULE},
        {"--seed", "1d5", SEEDRULE},
        {"--seed", "--5", SEEDRULE},
        {"--seed", "1e300", SEEDRULE},
        {"--seed", "9223372036854775808", SEEDRULE},
        // Below 2^63 as written, but the nearest double is 2^63.
        {"--seed", "9223372036854775807", SEEDRULE},
        {"--seed", "-9223372036854775807", SEEDRULE},
        {"--size", "0x10", SIZERULE},
        {"--size", "10x0", SIZERULE},
        {"--size", "-5x10", SIZERULE},
        {"--size", "10x", SIZERULE},
        {"--size", "x10", SIZERULE},
        {"--size", "10x10x", SIZERULE},
        {"--size", " 8x8", SIZERULE},
        {"--size", "8x8 ", SIZERULE},
        {"--size", "2147483648x1", SIZERULE},
        {"--size", "1e3x5", SIZERULE},
        {"--steps", "-1", STEPSRULE},
        {"--steps", "1.5", STEPSRULE},
        {"--steps", " 5", STEPSRULE},
        {"--steps", "5 ", STEPSRULE},
        {"--steps", "922337203685477581", STEPSRULE},
        {"--steps", "99999999999999999999", STEPSRULE},
        {"--out", "", ""},
    };
    for (const auto& CASE : CASES) {
        // Each case starts from a complete, valid command line and swaps in one bad value, so the
        // error can come from nothing else.
        std::vector<const char*> ARGV = {"velmora-render", "--seed", "1", "--size", "8x8", "--steps", "5",
                                         "--out", "x.bmp"};
        // Option names stand at the odd places 1, 3, 5 and 7, each followed by its value.
        for (size_t K = 1; K < ARGV.size(); K += 2) {
            if (std::strcmp(ARGV[K], CASE.OPTION) == 0) ARGV[K + 1] = CASE.VALUE;
        }
        RENDERARGS ARGS;
        std::string MESSAGE;
        EXPECT_EQ(PARSERENDERARGS(static_cast<int>(ARGV.size()), ARGV.data(), ARGS, MESSAGE), -1)
            << CASE.OPTION << " " << CASE.VALUE;
        // The message for an empty file name has a form of its own, without the value. The others
        // quote the value as given, blanks included, which is why " 5" leads to two spaces in a
        // row.
        const std::string EXPECTED = std::strcmp(CASE.OPTION, "--out") == 0
                                         ? std::string("bad --out: want a file name")
                                         : std::string("bad ") + CASE.OPTION + " " + CASE.VALUE + CASE.RULE;
        EXPECT_EQ(MESSAGE, EXPECTED);
    }
}

// Ties three places together: the parser, STEPSLIMIT and the usage text must agree on the number,
// so a change to the limit has to reach all of them.
TEST(RenderArgs, TakesTheLargestStepCountItNames) {
    const char* ARGV[] = {"r", "--seed", "1", "--size", "8x8", "--steps", "922337203685477580", "--out", "x"};
    RENDERARGS ARGS;
    std::string MESSAGE;
    ASSERT_EQ(PARSERENDERARGS(9, ARGV, ARGS, MESSAGE), 0) << MESSAGE;
    EXPECT_EQ(ARGS.STEPS, STEPSLIMIT);
    EXPECT_NE(std::string(RENDERUSAGE).find("from 0 to 922337203685477580"), std::string::npos);
}

TEST(RenderArgs, HelpInThePlaceOfAnOption) {
    // Help settles the result at once: the third line lacks required options and the last has an
    // unknown one after --help, yet both return 0.
    const std::vector<const char*> HELPS[] = {
        {"r", "--help"},
        {"r", "-h"},
        {"r", "--seed", "1", "-h"},
        {"r", "--help", "--colour"},
    };
    for (const auto& ARGV : HELPS) {
        RENDERARGS ARGS;
        std::string MESSAGE;
        ASSERT_EQ(PARSERENDERARGS(static_cast<int>(ARGV.size()), ARGV.data(), ARGS, MESSAGE), 0);
        // WANTSHELP is -1 for yes and 0 for no. The streamed argument count helps to tell the rows
        // apart.
        EXPECT_EQ(ARGS.WANTSHELP, -1) << ARGV.size();
    }
    // As the value of --out, -h is a file name.
    const char* ARGV[] = {"r", "--seed", "1", "--size", "8x8", "--steps", "5", "--out", "-h"};
    RENDERARGS ARGS;
    std::string MESSAGE;
    ASSERT_EQ(PARSERENDERARGS(9, ARGV, ARGS, MESSAGE), 0);
    EXPECT_EQ(ARGS.WANTSHELP, 0);
    EXPECT_EQ(ARGS.OUTPATH, "-h");
}

TEST(RenderArgs, RefusesMissingUnknownAndRepeatedOptions) {
    // With nothing given, --seed is the one reported as missing. A repeated option is refused
    // rather than letting the last one count, unlike in the screensaver's options.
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

// Reads four bytes, lowest first, as BMP stores its numbers, whatever the byte order of the
// machine. The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 does
// not fit a signed int.
uint32_t WORDAT(const unsigned char* AT) {
    return AT[0] | (AT[1] << 8) | (AT[2] << 16) | (static_cast<uint32_t>(AT[3]) << 24);
}

// For 7 x 5 pixels of 4 bytes the picture takes 140 bytes, and with the 54 bytes of header the
// file has 194. Rows of 4-byte pixels need no padding, so the plain product is right for any
// width.
TEST(BmpHeader, DescribesATopDown32BitPicture) {
    unsigned char HEADER[BMPHEADERBYTES];
    ASSERT_EQ(MAKEBMPHEADER(7, 5, HEADER), 0);
    EXPECT_EQ(HEADER[0], 'B');
    EXPECT_EQ(HEADER[1], 'M');
    EXPECT_EQ(WORDAT(HEADER + 2), 54u + 7 * 5 * 4);
    EXPECT_EQ(WORDAT(HEADER + 10), 54u);
    EXPECT_EQ(WORDAT(HEADER + 14), 40u);
    EXPECT_EQ(WORDAT(HEADER + 18), 7u);
    // A negative height says that the first row in the file is the top one. With 5 here, viewers
    // would show the picture upside down.
    EXPECT_EQ(static_cast<int32_t>(WORDAT(HEADER + 22)), -5);
    EXPECT_EQ(HEADER[26] | (HEADER[27] << 8), 1);
    EXPECT_EQ(HEADER[28] | (HEADER[29] << 8), 32);
    EXPECT_EQ(WORDAT(HEADER + 30), 0u);
    EXPECT_EQ(WORDAT(HEADER + 34), 7u * 5 * 4);
}

// The file size is a 32-bit field. 65536 x 16384 pixels take exactly 2^32 bytes, which is too much
// even before the header. 32768 x 32767 takes 4294836224, and with 54 more it still fits.
TEST(BmpHeader, RefusesSizesTheFormatCannotHold) {
    unsigned char HEADER[BMPHEADERBYTES];
    EXPECT_EQ(MAKEBMPHEADER(0, 5, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(5, -1, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(65536, 16384, HEADER), -1);
    EXPECT_EQ(MAKEBMPHEADER(32768, 32767, HEADER), 0);
}

TEST(TempName, AShortNameInTheTargetsFolder) {
    // The separators are an argument, so the Windows rules are tested on other systems too. The
    // folder is the part up to and including the last separator of whichever kind. With "/" alone,
    // a\b.bmp is one file name without a folder.
    const struct {
        const char* TARGET;
        const char* SEPARATORS;
        const char* FOLDER;
    } CASES[] = {
        {"pic.bmp", "/", ""},
        {"/tmp/a/pic.bmp", "/", "/tmp/a/"},
        {"/tmp/a/", "/", "/tmp/a/"},
        {"a\\b.bmp", "/", ""},
        {"C:\\pictures\\pic.bmp", "/\\:", "C:\\pictures\\"},
        {"C:pic.bmp", "/\\:", "C:"},
        {"d/e\\f.bmp", "/\\:", "d/e\\"},
    };
    for (const auto& CASE : CASES) {
        EXPECT_EQ(TEMPPATHBESIDE(CASE.TARGET, 0x0123456789abcdefu, CASE.SEPARATORS),
                  std::string(CASE.FOLDER) + ".velmora-render-0123456789abcdef.tmp")
            << CASE.TARGET;
    }
    // The nonce is written as 16 hex digits with leading zeros, so temporary names have the same
    // length for small and large nonces.
    EXPECT_EQ(TEMPPATHBESIDE("x", 5, "/"), ".velmora-render-0000000000000005.tmp");
}

TEST(TempName, NoncesThatStartAlikeSoonDiffer) {
    // Two runs whose first nonces differ in one bit, and the names each tries.
    uint64_t A = 1000, B = 1001;
    std::vector<uint64_t> SEEN;
    for (int32_t K = 0; K < 50; ++K) {
        A = NEXTNONCE(A);
        B = NEXTNONCE(B);
        SEEN.push_back(A);
        SEEN.push_back(B);
        // A ^ B has a 1 for each bit in which the two differ. At least 10 of the 64 must differ
        // after a single step and after each later one, though the starting values 1000 and 1001
        // differ in one.
        EXPECT_GE(__builtin_popcountll(A ^ B), 10) << K;
    }
    // Sorting brings equal values together, so adjacent_find finds a repeat anywhere among the 100
    // nonces, within one run or between the two.
    std::sort(SEEN.begin(), SEEN.end());
    EXPECT_EQ(std::adjacent_find(SEEN.begin(), SEEN.end()), SEEN.end());
}

#ifndef _WIN32

using Renderer = RenderFolder;

// Covers mistakes found while parsing as well as those found later, such as a picture too large
// for the format or a folder that is not there. Both kinds must end with the same exit code and an
// empty folder.
TEST_F(Renderer, BadArgumentsGetOneLineAndExitCodeTwoAndLeaveNoFile) {
    const std::string OUT = " --out '" + DIR + "/pic.bmp'";
    // MESSAGE is compared as the beginning of the error output, so most rows leave out the
    // explanation that follows. The limit in the size message comes from (4294967295 - 54) / 4,
    // rounded down to 1073741810 pixels; 70000 x 70000 is 4900000000.
    const struct {
        std::string ARGS;
        std::string MESSAGE;
    } CASES[] = {
        {"", "velmora-render: missing --seed"},
        {"--seed 1 --size 8x8 --steps 5", "velmora-render: missing --out"},
        {"--seed x1 --size 8x8 --steps 5" + OUT, "velmora-render: bad --seed x1"},
        {"--seed 1 --size 0x8 --steps 5" + OUT, "velmora-render: bad --size 0x8"},
        {"--seed 1 --size 8x-3 --steps 5" + OUT, "velmora-render: bad --size 8x-3"},
        {"--seed 1 --size 8x8 --steps many" + OUT, "velmora-render: bad --steps many"},
        {"--seed 1 --size 70000x70000 --steps 5" + OUT,
         "velmora-render: a 70000x70000 picture is too large for a BMP file, which holds at most 4294967295 bytes:"
         " 54 + W x H x 4, so W x H at most 1073741810\n"},
        {"--seed 1 --size 8x8 --steps 5 --out '" + DIR + "/no/such/dir/pic.bmp'",
         "velmora-render: cannot create a temporary file in the folder of " + DIR +
             "/no/such/dir/pic.bmp: No such file or directory\n"},
        {"--seed ' 5' --size 8x8 --steps 5" + OUT, "velmora-render: bad --seed  5: want a decimal number"},
    };
    for (const auto& CASE : CASES) {
        const OUTCOME RESULT = RUN(CASE.ARGS);
        EXPECT_EQ(RESULT.CODE, 2) << CASE.ARGS;
        EXPECT_EQ(RESULT.ERR.rfind(CASE.MESSAGE, 0), 0u) << RESULT.ERR;
        // One line break in the whole output, so the error is a single line even where the table
        // gives just its beginning.
        EXPECT_EQ(std::count(RESULT.ERR.begin(), RESULT.ERR.end(), '\n'), 1) << RESULT.ERR;
        EXPECT_EQ(RESULT.OUT, "");
        EXPECT_EQ(LEFTOVERS(), "") << CASE.ARGS;
    }
}

TEST_F(Renderer, HelpPrintsTheRulesAndEndsWithZero) {
    // The third line asks for help after an option and without the required ones, and must still
    // succeed. Help goes to standard output, errors to standard error.
    for (const char* ARGS : {"--help", "-h", "--seed 1 --help"}) {
        const OUTCOME RESULT = RUN(ARGS);
        EXPECT_EQ(RESULT.CODE, 0) << ARGS;
        EXPECT_EQ(RESULT.OUT, RENDERUSAGE) << ARGS;
        EXPECT_EQ(RESULT.ERR, "") << ARGS;
    }
    // The usage text must state these limits and exit codes. Rewording it means changing the
    // phrases here as well.
    for (const char* RULE : {"|S| < 2^63", "4294967295", "from 0 to 922337203685477580", "folder, device or pipe, and another",
                             "128 + the signal number"}) {
        EXPECT_NE(std::string(RENDERUSAGE).find(RULE), std::string::npos) << RULE;
    }
}

TEST_F(Renderer, CanvasThatCannotBeHadLeavesNoPartialFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Ends the test here. A sanitizer reserves large ranges of addresses for its own records, so
    // the child could fail before it reached the canvas.
    GTEST_SKIP() << "the sanitizers need more address space than the limit allows";
#endif
    // 16000 x 16000 pixels need 1 GB; the process may have 300 MB.
    const OUTCOME RESULT = RUN("--seed 1 --size 16000x16000 --steps 5 --out '" + DIR + "/pic.bmp'", 300000);
    // Lack of memory is reported with the same exit code as bad arguments, and no file may exist
    // afterwards, not even a temporary one.
    EXPECT_EQ(RESULT.CODE, 2);
    EXPECT_EQ(RESULT.ERR, "velmora-render: no memory for a 16000x16000 canvas\n");
    EXPECT_EQ(LEFTOVERS(), "");
}

// The file is the header and then the canvas block byte for byte, the same
// canvas that the run cycle draws in this process; a second render of the
// same seed and size gives the same file, and replaces the one there.
TEST_F(Renderer, WritesTheCanvasAndDrawsTheSamePictureTwice) {
    const std::string FIRST = DIR + "/first.bmp";
    const std::string SECOND = DIR + "/second.bmp";
    // This run has seed 2024.9, the second one and the drawing in this process have 2024. The
    // pictures must be equal, so the fraction of a seed has no effect here.
    const OUTCOME RESULT = RUN("--seed 2024.9 --size 97x61 --steps 12000 --out '" + FIRST + "'");
    ASSERT_EQ(RESULT.CODE, 0) << RESULT.ERR;
    EXPECT_EQ(RESULT.OUT.rfind("velmora-render: 12000 steps, 0 cycles completed, ", 0), 0u) << RESULT.OUT;
    // Puts a file in the way of the second run, which has to replace its content completely. The
    // stream closes at the end of the statement, before the renderer starts.
    std::ofstream(SECOND) << "an older file";
    ASSERT_EQ(RUN("--seed 2024 --size 97x61 --steps 12000 --out '" + SECOND + "'").CODE, 0);
    const std::string ONE = READ(FIRST);
    EXPECT_EQ(ONE, READ(SECOND));
    // Exactly the two pictures and no temporary file.
    EXPECT_EQ(LEFTOVERS(), "first.bmp\nsecond.bmp\n");
    EXPECT_EQ(RESULT.ERR, "");

    // Repeats the drawing in this process: canvas, random seed, run, cycle, steps. Size, seed and
    // step count must match the command lines above, or the comparison of bytes fails.
    RUNSTATE& STATE = ZEROSTATE();
    ASSERT_TRUE(OPENFILLED(STATE, 97, 61, OPAQUEBLACK));
    SEEDRANDOM(2024);
    STARTRUN(STATE);
    STARTCYCLE(STATE);
    RUNSTEPS(STATE, 12000);
    unsigned char HEADER[BMPHEADERBYTES];
    ASSERT_EQ(MAKEBMPHEADER(97, 61, HEADER), 0);
    // Both strings are built with explicit lengths, because header and pixels contain zero bytes
    // that would end a C string. The result has 54 + 97 * 61 * 4 = 23722 bytes.
    const std::string EXPECTED = std::string(reinterpret_cast<const char*>(HEADER), sizeof HEADER) +
                                 std::string(static_cast<const char*>(CANVASVIEW()), 97 * 61 * 4);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not two long binary
    // strings.
    EXPECT_TRUE(ONE == EXPECTED) << "file of " << ONE.size() << " bytes";
}

// With 0 steps the file shows the canvas as a cycle begins. All 60 bytes after the header are
// 0xFF, the fourth byte of each pixel included.
TEST_F(Renderer, NoStepsGiveAWhitePicture) {
    const std::string PATH = DIR + "/white.bmp";
    ASSERT_EQ(RUN("--seed 3 --size 5x3 --steps 0 --out '" + PATH + "'").CODE, 0);
    const std::string PICTURE = READ(PATH);
    ASSERT_EQ(PICTURE.size(), 54u + 5 * 3 * 4);
    EXPECT_EQ(PICTURE.substr(54), std::string(5 * 3 * 4, '\xFF'));
}

#endif

}  // namespace
