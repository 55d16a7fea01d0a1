/*
 * Checks how the command lines of velmora and velmora-wayland become a HACKOPTIONS record, a
 * verdict and, for a refusal, a message. Many tests are tables: a row's arguments go through PARSE
 * or PARSEFOR, which put the program's name in front and call PARSEHACKOPTIONS, and the PARSED
 * result is held against the row. The content of XSCREENSAVER_WINDOW is passed in as a parameter,
 * so no test has to set the environment. PARSEWINDOWID is also tried directly, and the help test
 * draws its option names from the HACKUSAGE texts. Every parse fills a new record, so rows do not
 * depend on their order.
 */
#include "hackoptions.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one parse gives back. The tests look for OPTIONSRUN, OPTIONSHELP or OPTIONSBAD in VERDICT;
// MESSAGE is compared for refusals and printed when a parse that should have succeeded did not.
struct PARSED {
    int32_t VERDICT;
    HACKOPTIONS OPTIONS;
    std::string MESSAGE;
};

// ARGUMENTS is a copy, so putting the program's name in front, where argv[0] stands, leaves the
// caller's table row as it was. No null pointer closes the array as it would in main, so the
// parser has to go by the count. A null SCREENSAVERWINDOW stands for an unset variable.
PARSED PARSEFOR(int32_t PROGRAM, std::vector<const char*> ARGUMENTS, const char* SCREENSAVERWINDOW = nullptr) {
    ARGUMENTS.insert(ARGUMENTS.begin(), HACKNAME(PROGRAM));
    PARSED RESULT{};
    RESULT.VERDICT = PARSEHACKOPTIONS(PROGRAM, static_cast<int>(ARGUMENTS.size()), ARGUMENTS.data(),
                                      SCREENSAVERWINDOW, RESULT.OPTIONS, RESULT.MESSAGE);
    return RESULT;
}

PARSED PARSE(std::vector<const char*> ARGUMENTS, const char* SCREENSAVERWINDOW = nullptr) {
    return PARSEFOR(HACKX11, std::move(ARGUMENTS), SCREENSAVERWINDOW);
}

// WINDOWID and WINDOWFROM are compared only in rows whose WHERE is DRAWGIVENWINDOW; elsewhere 0
// and "" just fill the row. WINDOWFROM tells where the id came from: the option as it was typed,
// with one dash or two, or the variable's name.
struct WHERECASE {
    const char* NAME;
    std::vector<const char*> ARGUMENTS;
    const char* SCREENSAVERWINDOW;
    int32_t WHERE;
    uint32_t WINDOWID;
    const char* WINDOWFROM;
};

TEST(HackOptions, TheWindowItDrawsOn) {
    // The rows fix an order of precedence: -window and -window-id beat the variable, the variable
    // beats -root and the default, and among the options the last one given counts. So --root with
    // 0x600008 in the variable gives that window, while -window with the same variable gives
    // DRAWOWNWINDOW. The hex and decimal rows agree: 0x2a00007 is 44040199 and 0x600008 is
    // 6291464.
    const WHERECASE CASES[] = {
        {"nothing", {}, nullptr, DRAWOWNWINDOW, 0, ""},
        {"-window", {"-window"}, nullptr, DRAWOWNWINDOW, 0, ""},
        {"--window", {"--window"}, nullptr, DRAWOWNWINDOW, 0, ""},
        {"-root", {"-root"}, nullptr, DRAWROOT, 0, ""},
        {"--root", {"--root"}, nullptr, DRAWROOT, 0, ""},
        {"-window-id hex", {"-window-id", "0x2a00007"}, nullptr, DRAWGIVENWINDOW, 0x2a00007u, "-window-id"},
        {"--window-id decimal", {"--window-id", "44040199"}, nullptr, DRAWGIVENWINDOW, 44040199u, "--window-id"},
        {"upper-case hex", {"-window-id", "0X2A00007"}, nullptr, DRAWGIVENWINDOW, 0x2a00007u, "-window-id"},
        {"the daemon: --root with the variable", {"--root"}, "0x600008", DRAWGIVENWINDOW, 0x600008u,
         "XSCREENSAVER_WINDOW"},
        {"the variable alone", {}, "6291464", DRAWGIVENWINDOW, 6291464u, "XSCREENSAVER_WINDOW"},
        {"an empty variable counts as unset", {"-root"}, "", DRAWROOT, 0, ""},
        {"-window beats the variable", {"-window"}, "0x600008", DRAWOWNWINDOW, 0, ""},
        {"-window-id beats the variable", {"-window-id", "0x77"}, "0x600008", DRAWGIVENWINDOW, 0x77u, "-window-id"},
        {"the last choice counts", {"-window-id", "0x77", "-root"}, nullptr, DRAWROOT, 0, ""},
        {"the last choice counts, again", {"-root", "-window"}, nullptr, DRAWOWNWINDOW, 0, ""},
        {"largest id", {"-window-id", "0xffffffff"}, nullptr, DRAWGIVENWINDOW, 0xffffffffu, "-window-id"},
        {"a bad variable is ignored when -window-id names the window", {"-window-id", "5"}, "junk",
         DRAWGIVENWINDOW, 5u, "-window-id"},
    };
    // A malformed variable is no error when -window-id makes it irrelevant. With --root, or with
    // no option, it is needed and therefore refused, as the "junk" and "0x" rows among the bad
    // options show.
    for (const WHERECASE& CASE : CASES) {
        const PARSED RESULT = PARSE(CASE.ARGUMENTS, CASE.SCREENSAVERWINDOW);
        EXPECT_EQ(RESULT.VERDICT, OPTIONSRUN) << CASE.NAME << ": " << RESULT.MESSAGE;
        EXPECT_EQ(RESULT.OPTIONS.WHERE, CASE.WHERE) << CASE.NAME;
        if (CASE.WHERE == DRAWGIVENWINDOW) {
            EXPECT_EQ(RESULT.OPTIONS.WINDOWID, CASE.WINDOWID) << CASE.NAME;
            EXPECT_EQ(RESULT.OPTIONS.WINDOWFROM, CASE.WINDOWFROM) << CASE.NAME;
        }
    }
}

TEST(HackOptions, SizeSeedStepsAndDisplay) {
    // HASSEED is a flag of 0 or -1, whereas -1 in STEPS means that no count was given, which must
    // stay distinct from an explicit count of 0.
    PARSED RESULT = PARSE({});
    EXPECT_EQ(RESULT.OPTIONS.WIDTH, 1024);
    EXPECT_EQ(RESULT.OPTIONS.HEIGHT, 768);
    EXPECT_EQ(RESULT.OPTIONS.HASSEED, 0);
    EXPECT_EQ(RESULT.OPTIONS.STEPS, -1);
    EXPECT_EQ(RESULT.OPTIONS.DISPLAYNAME, "");

    // One dash and two are interchangeable, even within one command line. The seeds 12345.75 and,
    // below, -2.5 have exact binary forms, so comparing them with plain equality is sound.
    RESULT = PARSE({"-geometry", "320x200", "--seed", "12345.75", "-steps", "0", "--display", ":7"});
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    EXPECT_EQ(RESULT.OPTIONS.WIDTH, 320);
    EXPECT_EQ(RESULT.OPTIONS.HEIGHT, 200);
    EXPECT_EQ(RESULT.OPTIONS.HASSEED, -1);
    EXPECT_EQ(RESULT.OPTIONS.SEED, 12345.75);
    EXPECT_EQ(RESULT.OPTIONS.STEPS, 0);
    EXPECT_EQ(RESULT.OPTIONS.DISPLAYNAME, ":7");

    // Both ends of the size range, 1 and 32767, are accepted. The text -2.5 begins with a dash but
    // follows -seed, so it must be taken as the value and not looked up as an option.
    RESULT = PARSE({"--geometry", "1x32767", "-seed", "-2.5", "--steps", "3000000"});
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    EXPECT_EQ(RESULT.OPTIONS.WIDTH, 1);
    EXPECT_EQ(RESULT.OPTIONS.HEIGHT, 32767);
    EXPECT_EQ(RESULT.OPTIONS.SEED, -2.5);
    EXPECT_EQ(RESULT.OPTIONS.STEPS, 3000000);
}

TEST(HackOptions, PacingDefaultsAndValues) {
    // DELAY is in microseconds, SPEED in steps per frame and LINGER in seconds, so a delay of
    // 20000 alone allows 50 frames a second.
    PARSED RESULT = PARSE({});
    EXPECT_EQ(RESULT.OPTIONS.DELAY, 20000);
    EXPECT_EQ(RESULT.OPTIONS.SPEED, DEFAULTSPEED);
    EXPECT_EQ(RESULT.OPTIONS.LINGER, 2);
    EXPECT_EQ(RESULT.OPTIONS.SHOWFPS, 0);
    // A cycle of 1,000,001 steps at the default speed and delay takes 20 to
    // 40 seconds.
    const int64_t FRAMES = (1000001 + DEFAULTSPEED - 1) / DEFAULTSPEED;
    // FRAMES is rounded up because the last frame may be only partly filled. The two bounds ask
    // for 1000 to 2000 frames, which holds for a DEFAULTSPEED from 501 to 1001; at 600, say, 1667
    // frames take 33.34 seconds. A change of the default outside that range fails here.
    EXPECT_GE(FRAMES * 20000, 20000000);
    EXPECT_LE(FRAMES * 20000, 40000000);

    // Zero is a valid delay and a valid speed, not a sign of a missing value, so it must replace
    // the default.
    RESULT = PARSE({"--delay", "0", "-speed", "0", "--linger", "60", "--fps"});
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    EXPECT_EQ(RESULT.OPTIONS.DELAY, 0);
    EXPECT_EQ(RESULT.OPTIONS.SPEED, 0);
    EXPECT_EQ(RESULT.OPTIONS.LINGER, 60);
    EXPECT_EQ(RESULT.OPTIONS.SHOWFPS, -1);

    // The largest delay and speed are accepted; one more of either is refused in the table of bad
    // options. With -fps and --no-fps together, the later one decides.
    RESULT = PARSE({"-delay", "10000000", "--speed", "1000001", "-linger", "0", "-fps", "--no-fps"});
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    EXPECT_EQ(RESULT.OPTIONS.DELAY, 10000000);
    EXPECT_EQ(RESULT.OPTIONS.SPEED, 1000001);
    EXPECT_EQ(RESULT.OPTIONS.LINGER, 0);
    EXPECT_EQ(RESULT.OPTIONS.SHOWFPS, 0);
}

// NAME is both the row's label and the argument given to -visual. ID is compared only when KIND is
// VISUALBYID.
struct VISUALCASE {
    const char* NAME;
    int32_t KIND;
    uint32_t ID;
};

TEST(HackOptions, VisualsThatNameTrueColor) {
    // Default and truecolor are recognised in either spelling of their capitals. Anything numeric
    // is a visual id, in hex or decimal, and 0x21 and 33 are the same one.
    const VISUALCASE CASES[] = {
        {"default", VISUALDEFAULT, 0}, {"Default", VISUALDEFAULT, 0},  {"TrueColor", VISUALTRUECOLOR, 0},
        {"truecolor", VISUALTRUECOLOR, 0}, {"best", VISUALTRUECOLOR, 0}, {"color", VISUALTRUECOLOR, 0},
        {"0x21", VISUALBYID, 0x21u},   {"33", VISUALBYID, 33u},
    };
    for (const VISUALCASE& CASE : CASES) {
        const PARSED RESULT = PARSE({"-visual", CASE.NAME});
        ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << CASE.NAME << ": " << RESULT.MESSAGE;
        EXPECT_EQ(RESULT.OPTIONS.VISUALKIND, CASE.KIND) << CASE.NAME;
        if (CASE.KIND == VISUALBYID) {
            EXPECT_EQ(RESULT.OPTIONS.VISUALID, CASE.ID) << CASE.NAME;
        }
    }
}

struct IGNOREDCASE {
    const char* NAME;
    std::vector<const char*> ARGUMENTS;
};

// What the daemon and the settings program may pass to any display program:
// accepted, and nothing that velmora uses changes.
TEST(HackOptions, TheStockOptionsAreAcceptedAndIgnored) {
    // Options that carry a value must swallow it even though it is ignored; otherwise "red" would
    // be refused as an unknown option. The last row is the sharpest: in "-name -root" the second
    // word is a name, so WHERE must not become DRAWROOT. Likewise the "*delay: 5" given to -xrm
    // must not reach DELAY.
    const IGNOREDCASE CASES[] = {
        {"-mono", {"-mono"}},
        {"--install, --noinstall", {"--install", "--noinstall"}},
        {"-pair", {"-pair"}},
        {"-sync, -synchronous", {"-sync", "--synchronous"}},
        {"-iconic, -reverse, -rv", {"-iconic", "-reverse", "-rv"}},
        {"-xrm with a value", {"-xrm", "*delay: 5"}},
        {"-name, -title", {"-name", "x", "--title", "y"}},
        {"colours", {"-bg", "black", "--background", "red", "-fg", "white", "-foreground", "blue"}},
        {"fonts", {"-font", "fixed", "-fn", "6x13"}},
        {"a value that looks like an option", {"-name", "-root"}},
    };
    // Rows are compared with a parse of no arguments instead of fixed numbers, so this test
    // survives a change of the defaults.
    const PARSED PLAIN = PARSE({});
    for (const IGNOREDCASE& CASE : CASES) {
        const PARSED RESULT = PARSE(CASE.ARGUMENTS);
        ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << CASE.NAME << ": " << RESULT.MESSAGE;
        EXPECT_EQ(RESULT.OPTIONS.WHERE, PLAIN.OPTIONS.WHERE) << CASE.NAME;
        EXPECT_EQ(RESULT.OPTIONS.DELAY, PLAIN.OPTIONS.DELAY) << CASE.NAME;
        EXPECT_EQ(RESULT.OPTIONS.SPEED, PLAIN.OPTIONS.SPEED) << CASE.NAME;
        EXPECT_EQ(RESULT.OPTIONS.SHOWFPS, PLAIN.OPTIONS.SHOWFPS) << CASE.NAME;
        EXPECT_EQ(RESULT.OPTIONS.VISUALKIND, PLAIN.OPTIONS.VISUALKIND) << CASE.NAME;
    }
}

TEST(HackOptions, HelpWinsWhereverItStands) {
    EXPECT_EQ(PARSE({"--help"}).VERDICT, OPTIONSHELP);
    EXPECT_EQ(PARSE({"-help"}).VERDICT, OPTIONSHELP);
    EXPECT_EQ(PARSE({"-h"}).VERDICT, OPTIONSHELP);
    EXPECT_EQ(PARSE({"-root", "--help"}).VERDICT, OPTIONSHELP);
}

// MESSAGE is the whole expected text, so a change of wording or of a limit in the parser needs its
// row changed too. SCREENSAVERWINDOW is used in velmora's table; the velmora-wayland loop does not
// pass it on.
struct BADCASE {
    std::vector<const char*> ARGUMENTS;
    const char* SCREENSAVERWINDOW;
    const char* MESSAGE;
};

TEST(HackOptions, BadOptionsNameTheOptionInOneLine) {
    // Messages repeat the option as typed, with its own number of dashes, and quote the bad value.
    // Several rows sit one step past a limit: 32768 for a side, 10000001 for the delay, 1000002
    // for the speed, 61 for the linger. "0x480" has the form WxH but a width of 0. Exponents are
    // fine in a seed but not in whole numbers such as the linger, and 1e19 is refused because 2^63
    // is about 9.22e18.
    const BADCASE CASES[] = {
        {{"--bogus"}, nullptr, "unknown option --bogus (velmora --help lists the options)"},
        {{"-"}, nullptr, "unknown option - (velmora --help lists the options)"},
        {{"--"}, nullptr, "unknown option -- (velmora --help lists the options)"},
        {{"root"}, nullptr, "unknown option root (velmora --help lists the options)"},
        {{"---root"}, nullptr, "unknown option ---root (velmora --help lists the options)"},
        {{"-Root"}, nullptr, "unknown option -Root (velmora --help lists the options)"},
        {{"-window-id"}, nullptr, "-window-id needs a value"},
        {{"--geometry"}, nullptr, "--geometry needs a value"},
        {{"-root", "-seed"}, nullptr, "-seed needs a value"},
        {{"-window-id", "zz"}, nullptr, "-window-id: bad window id \"zz\" (want 0x... or decimal, not 0)"},
        {{"-geometry", "640"}, nullptr, "-geometry: bad size \"640\" (want WxH, each 1 to 32767)"},
        {{"-geometry", "0x480"}, nullptr, "-geometry: bad size \"0x480\" (want WxH, each 1 to 32767)"},
        {{"-geometry", "640x480+0+0"}, nullptr, "-geometry: bad size \"640x480+0+0\" (want WxH, each 1 to 32767)"},
        {{"-geometry", "32768x10"}, nullptr, "-geometry: bad size \"32768x10\" (want WxH, each 1 to 32767)"},
        {{"--seed", "abc"}, nullptr, "--seed: bad seed \"abc\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)"},
        {{"--seed", "inf"}, nullptr, "--seed: bad seed \"inf\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)"},
        {{"--seed", "1e19"}, nullptr, "--seed: bad seed \"1e19\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)"},
        {{"-steps", "-1"}, nullptr, "-steps: bad count \"-1\" (want a whole number from 0 to 922337203685477580)"},
        {{"-display", ""}, nullptr, "-display: empty display name"},
        {{"-delay", "-1"}, nullptr, "-delay: bad delay \"-1\" (want microseconds, 0 to 10000000)"},
        {{"--delay", "10000001"}, nullptr, "--delay: bad delay \"10000001\" (want microseconds, 0 to 10000000)"},
        {{"-delay", "2.5"}, nullptr, "-delay: bad delay \"2.5\" (want microseconds, 0 to 10000000)"},
        {{"-speed", "x"}, nullptr, "-speed: bad speed \"x\" (want steps per frame, 0 to 1000001)"},
        {{"-speed", "1000002"}, nullptr, "-speed: bad speed \"1000002\" (want steps per frame, 0 to 1000001)"},
        {{"-linger", "1e9"}, nullptr, "-linger: bad linger \"1e9\" (want seconds, 0 to 60)"},
        {{"-linger", "61"}, nullptr, "-linger: bad linger \"61\" (want seconds, 0 to 60)"},
        {{"-delay"}, nullptr, "-delay needs a value"},
        {{"-xrm"}, nullptr, "-xrm needs a value"},
        {{"-visual", "PseudoColor"}, nullptr, "-visual: velmora cannot draw on a PseudoColor visual (it needs TrueColor)"},
        {{"-visual", "mono"}, nullptr, "-visual: velmora cannot draw on a mono visual (it needs TrueColor)"},
        {{"-visual", "gray"}, nullptr, "-visual: velmora cannot draw on a gray visual (it needs TrueColor)"},
        {{"--visual", "bogus"}, nullptr,
         "--visual: bad visual \"bogus\" (want default, truecolor, best, color or a visual id)"},
        {{"-fps=1"}, nullptr, "unknown option -fps=1 (velmora --help lists the options)"},
        {{}, "0x", "XSCREENSAVER_WINDOW: bad window id \"0x\" (want 0x... or decimal, not 0)"},
        {{"--root"}, "junk", "XSCREENSAVER_WINDOW: bad window id \"junk\" (want 0x... or decimal, not 0)"},
    };
    for (const BADCASE& CASE : CASES) {
        const PARSED RESULT = PARSE(CASE.ARGUMENTS, CASE.SCREENSAVERWINDOW);
        EXPECT_EQ(RESULT.VERDICT, OPTIONSBAD) << CASE.MESSAGE;
        EXPECT_EQ(RESULT.MESSAGE, CASE.MESSAGE);
        // This guards the table as well as the parser: a row whose expected text held a line feed
        // would pass the comparison above but fail here.
        EXPECT_EQ(RESULT.MESSAGE.find('\n'), std::string::npos);
    }
}

// GOOD is the value that PARSEWINDOWID returns, so 0 means accepted and -1 refused. ID has a
// meaning only in accepted rows.
struct IDCASE {
    const char* TEXT;
    int32_t GOOD;
    uint32_t ID;
};

TEST(HackOptions, WindowIds) {
    // Leading zeros do not mean octal: 00000012 is 12. Ids must fit 32 bits, so 4294967295 passes
    // and 4294967296, which is 0x100000000, does not; the row of twenty nines is beyond 64 bits
    // too and must not wrap round into a valid id. Signs, blanks and trailing letters are refused,
    // though the C library's strtoul would let them through.
    const IDCASE CASES[] = {
        {"0x1", 0, 1u},           {"0x2a00007", 0, 0x2a00007u}, {"0XABCDEF", 0, 0xabcdefu},
        {"0xffffffff", 0, 0xffffffffu}, {"00000012", 0, 12u},  {"4294967295", 0, 4294967295u},
        {"1", 0, 1u},
        {"", -1, 0},              {"0", -1, 0},                 {"0x0", -1, 0},
        {"0x", -1, 0},            {"0x100000000", -1, 0},       {"4294967296", -1, 0},
        {"0x1g", -1, 0},          {"12ab", -1, 0},              {"-5", -1, 0},
        {"+5", -1, 0},            {" 5", -1, 0},                {"5 ", -1, 0},
        {"x12", -1, 0},           {"0x-1", -1, 0},              {"99999999999999999999", -1, 0},
    };
    for (const IDCASE& CASE : CASES) {
        uint32_t ID = 0;
        EXPECT_EQ(PARSEWINDOWID(CASE.TEXT, ID), CASE.GOOD) << "\"" << CASE.TEXT << "\"";
        // After a refusal nothing is asked of ID, so callers should look at the return value
        // before using it.
        if (CASE.GOOD == 0) {
            EXPECT_EQ(ID, CASE.ID) << "\"" << CASE.TEXT << "\"";
        }
    }
}

}  // namespace

// velmora-wayland reads the pace and the picture by the same rules and
// defaults, adds its own two options and refuses velmora's own.
TEST(HackOptions, WaylandTakesTheSharedOptionsAndItsOwn) {
    PARSED RESULT = PARSEFOR(HACKWAYLAND, {}, "0x600008");
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    // The defaults are compared by their named constants, so this part follows a change of them,
    // unlike velmora's pacing test, which spells out 20000 and 2.
    EXPECT_EQ(RESULT.OPTIONS.DELAY, DEFAULTDELAY);
    EXPECT_EQ(RESULT.OPTIONS.SPEED, DEFAULTSPEED);
    EXPECT_EQ(RESULT.OPTIONS.LINGER, DEFAULTLINGER);
    EXPECT_EQ(RESULT.OPTIONS.STEPS, -1);
    EXPECT_EQ(RESULT.OPTIONS.WALLPAPER, 0);
    EXPECT_EQ(RESULT.OPTIONS.OUTPUTNAME, "");
    EXPECT_EQ(RESULT.OPTIONS.WHERE, DRAWOWNWINDOW);  // XSCREENSAVER_WINDOW is X11's alone

    // WALLPAPER is a flag of 0 or -1, like HASSEED and SHOWFPS. The zeros for speed and delay
    // again have to replace defaults.
    RESULT = PARSEFOR(HACKWAYLAND, {"--wallpaper", "-output", "HEADLESS-2", "--seed", "7", "-steps", "5000", "--speed",
                                    "0", "-delay", "0", "--linger", "60", "--fps"});
    ASSERT_EQ(RESULT.VERDICT, OPTIONSRUN) << RESULT.MESSAGE;
    EXPECT_EQ(RESULT.OPTIONS.WALLPAPER, -1);
    EXPECT_EQ(RESULT.OPTIONS.OUTPUTNAME, "HEADLESS-2");
    EXPECT_EQ(RESULT.OPTIONS.HASSEED, -1);
    EXPECT_EQ(RESULT.OPTIONS.SEED, 7.0);
    EXPECT_EQ(RESULT.OPTIONS.STEPS, 5000);
    EXPECT_EQ(RESULT.OPTIONS.SPEED, 0);
    EXPECT_EQ(RESULT.OPTIONS.DELAY, 0);
    EXPECT_EQ(RESULT.OPTIONS.LINGER, 60);
    EXPECT_EQ(RESULT.OPTIONS.SHOWFPS, -1);
    // "X" is used up as the output's name, and the --help after it still decides the verdict.
    EXPECT_EQ(PARSEFOR(HACKWAYLAND, {"--output", "X", "--help"}).VERDICT, OPTIONSHELP);

    // The first four rows are options that velmora accepts, the ignored -mono among them, so
    // tolerance of stock options is velmora's alone. The hint in each of those messages must name
    // velmora-wayland, the program whose help applies.
    const BADCASE CASES[] = {
        {{"-root"}, nullptr, "unknown option -root (velmora-wayland --help lists the options)"},
        {{"--window-id", "0x5"}, nullptr, "unknown option --window-id (velmora-wayland --help lists the options)"},
        {{"-mono"}, nullptr, "unknown option -mono (velmora-wayland --help lists the options)"},
        {{"-display", ":0"}, nullptr, "unknown option -display (velmora-wayland --help lists the options)"},
        {{"--output"}, nullptr, "--output needs a value"},
        {{"--output", ""}, nullptr, "--output: empty output name"},
        {{"--speed", "1000002"}, nullptr, "--speed: bad speed \"1000002\" (want steps per frame, 0 to 1000001)"},
    };
    for (const BADCASE& CASE : CASES) {
        const PARSED BAD = PARSEFOR(HACKWAYLAND, CASE.ARGUMENTS);
        EXPECT_EQ(BAD.VERDICT, OPTIONSBAD) << CASE.MESSAGE;
        EXPECT_EQ(BAD.MESSAGE, CASE.MESSAGE);
    }
    // And velmora refuses velmora-wayland's own.
    EXPECT_EQ(PARSE({"--wallpaper"}).MESSAGE, "unknown option --wallpaper (velmora --help lists the options)");
    // The message names --output and not "X", so parsing stops at the first word it does not know.
    EXPECT_EQ(PARSE({"--output", "X"}).MESSAGE, "unknown option --output (velmora --help lists the options)");
}

// Every option that the parser takes for a program is in that program's
// --help. The names tried are every option word of either program's text:
// an option one program's text names and the other's parser takes but its
// text leaves out (velmora-wayland's --linger, say) is caught.
TEST(HackOptionsHelp, EveryAcceptedOptionIsListed) {
    // The second group captures the name without its dashes, inner hyphens included, so
    // "--window-id" yields "window-id". The first group demands that no letter or dash stands
    // before the option's dashes; without it the program name "velmora-wayland" would yield an
    // option called "wayland".
    const std::regex WORD("(^|[^a-z-])--?([a-z][a-z-]*)");
    std::set<std::string> NAMES;
    for (const int32_t PROGRAM : {HACKX11, HACKWAYLAND}) {
        const std::string TEXT = HACKUSAGE(PROGRAM);
        for (auto AT = std::sregex_iterator(TEXT.begin(), TEXT.end(), WORD); AT != std::sregex_iterator(); ++AT) {
            // The match points into TEXT, which ends with this pass of the outer loop; str() makes
            // a copy that NAMES can keep. The set also folds together names that both programs
            // list.
            NAMES.insert((*AT)[2].str());
        }
    }
    // Without this check, an empty usage text or a pattern that matched nothing would leave the
    // loops below with no names, and the test would pass without testing.
    ASSERT_GT(NAMES.size(), 20u);
    for (const int32_t PROGRAM : {HACKX11, HACKWAYLAND}) {
        const std::string TEXT = HACKUSAGE(PROGRAM);
        for (const std::string& NAME : NAMES) {
            const std::string OPTION = "-" + NAME;
            const char* const ARGV[] = {"velmora", OPTION.c_str(), "1"};
            // A new record and message for every name, so that text left by one refusal cannot be
            // read as the answer to the next.
            HACKOPTIONS OPTIONS;
            std::string MESSAGE;
            PARSEHACKOPTIONS(PROGRAM, 3, ARGV, nullptr, OPTIONS, MESSAGE);
            if (MESSAGE.rfind("unknown option", 0) == 0) continue;
            // The name must be bounded on both sides: a search for "window" is not satisfied by
            // "--window-id", because a hyphen follows, though a blank, a comma or the end of the
            // text would do.
            const std::regex LISTED("(^|[^a-z-])--?" + NAME + "([^a-z-]|$)");
            EXPECT_TRUE(std::regex_search(TEXT, LISTED)) << HACKNAME(PROGRAM) << " takes " << OPTION
                                                          << " but its --help does not list it";
        }
    }
}
