// The real renderer against a caller who does everything wrong: standard
// descriptors closed, counts past every limit, every signal that can be
// caught, output into pipes without a reader, onto a full device and past
// the file size limit, another user's file or link in a sticky folder, a
// name that asks for another format. One table: each run either ends
// cleanly with one line, or puts the whole picture in place; the old
// picture is never lost and no temporary file is left behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "renderargs.h"
#include "rendertesting.h"

#ifndef _WIN32
#include <sys/resource.h>

namespace {

using RenderHostile = RenderFolder;

const std::string OLDPICTURE = "the old picture";
// Small pictures that take a moment: 30,000 steps, so the first slice of
// 20,000 steps leaves more to do.
const std::vector<std::string> PICTURE = {"--seed", "1", "--size", "40x30", "--steps", "30000", "--out", "@"};
const char* const USAGE =
    " (usage: velmora-render --seed S --size WxH --steps N --out FILE.bmp; --help tells more)\n";

// What the run is given and what must come of it. "@" in ARGS and ERR
// stands for the target's path.
struct HOSTILECASE {
    std::string NAME;
    std::vector<std::string> ARGS;
    std::string TARGETNAME;  // in the test's folder
    std::string SHELL;       // shell commands run just before the renderer
    std::string WRAPPER;     // a program that runs the renderer (setpriv)
    int PIPETO;              // 1 or 2: that descriptor is a pipe whose reader is gone
    const char* STOPAT;      // the renderer stops itself there, or it must end before
    int SIGNAL;              // sent at the stop; 0 lets it go on
    long TEMPBYTES;          // the temporary file's size at the stop; -1: not looked at
    int32_t HOLD;            // -1: held stopped until a second has passed since the start
    int32_t NULLDESCRIPTORS; // -1: at the stop, descriptors 0, 1 and 2 are /dev/null
    ENDING END;
    std::string ERR;
    char TARGETAFTER;  // 'o' the old picture, 'n' the new one, 'l' the link that DANGLINGLINK made
};

// A link to nothing, left as it is by a refused run.
const std::string DANGLINGTO = "none.bmp";

std::string WITHTARGET(std::string TEXT, const std::string& TARGET) {
    for (size_t AT = TEXT.find('@'); AT != std::string::npos; AT = TEXT.find('@', AT + TARGET.size())) {
        TEXT.replace(AT, 1, TARGET);
    }
    return TEXT;
}

std::vector<HOSTILECASE> HOSTILECASES() {
    std::vector<HOSTILECASE> CASES = {
        {"descriptors 0, 1 and 2 closed", PICTURE, "pic.bmp", "exec 0<&- 1>&- 2>&-;", "", 0, "steps", 0, 0, 0, -1,
         {'e', 0}, "", 'n'},
        {"steps 2^63", {"--seed", "1", "--size", "40x30", "--steps", "9223372036854775808", "--out", "@"}, "pic.bmp",
         "", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: bad --steps 9223372036854775808: want a whole number from 0 to "
                     "922337203685477580") + USAGE, 'o'},
        {"steps of 20 digits", {"--seed", "1", "--size", "40x30", "--steps", "92233720368547758080", "--out", "@"},
         "pic.bmp", "", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: bad --steps 92233720368547758080: want a whole number from 0 to "
                     "922337203685477580") + USAGE, 'o'},
        {"a size past the bound", {"--seed", "1", "--size", "2147483648x1", "--steps", "5", "--out", "@"}, "pic.bmp",
         "", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: bad --size 2147483648x1: want WxH, whole numbers from 1 to 2147483647") + USAGE,
         'o'},
        {"an argument after the options", {"--seed", "1", "--size", "40x30", "--steps", "5", "--out", "@", "extra"},
         "pic.bmp", "", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: unexpected argument extra (every value follows its option)") + USAGE, 'o'},
        {"a .png name", {"--seed", "1", "--size", "40x30", "--steps", "5", "--out", "@"}, "pic.png", "", "", 0,
         nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: bad --out @: velmora-render writes BMP files only; want a name ending in .bmp") +
             USAGE, 'o'},
        {"a .Jpg name", {"--seed", "1", "--size", "40x30", "--steps", "5", "--out", "@"}, "pic.Jpg", "", "", 0,
         nullptr, 0, -1, 0, 0, {'e', 2},
         std::string("velmora-render: bad --out @: velmora-render writes BMP files only; want a name ending in .bmp") +
             USAGE, 'o'},
        {"a .BMP name", PICTURE, "PIC.BMP", "", "", 0, nullptr, 0, -1, 0, 0, {'e', 0}, "", 'n'},
        {"a name without an extension", PICTURE, "picture", "", "", 0, nullptr, 0, -1, 0, 0, {'e', 0}, "", 'n'},
        {"the result line onto a full device", PICTURE, "pic.bmp", "exec >/dev/full;", "", 0, nullptr, 0, -1, 0, 0,
         {'e', 2},
         "velmora-render: cannot write the result line to standard output: No space left on device (@ is written)\n",
         'n'},
        {"--help onto a full device", {"--help"}, "pic.bmp", "exec >/dev/full;", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         "velmora-render: cannot write the help text to standard output: No space left on device\n", 'o'},
        {"--help into a pipe without a reader", {"--help"}, "pic.bmp", "", "", 1, nullptr, 0, -1, 0, 0, {'e', 2},
         "velmora-render: cannot write the help text to standard output: Broken pipe\n", 'o'},
        // Standard error is the pipe: the line is lost, the exit code stays.
        {"a bad option into a pipe without a reader", {"--bogus"}, "pic.bmp", "", "", 2, nullptr, 0, -1, 0, 0,
         {'e', 2}, "", 'o'},
        {"the result line into a pipe without a reader", PICTURE, "pic.bmp", "", "", 1, nullptr, 0, -1, 0, 0, {'e', 2},
         "velmora-render: cannot write the result line to standard output: Broken pipe (@ is written)\n", 'n'},
        // A progress line comes once a second has passed: the run is held at
        // its first steps until then.
        {"a progress line into a pipe without a reader", PICTURE, "pic.bmp", "", "", 2, "steps", 0, 0, -1, 0,
         {'e', 2}, "", 'o'},
        // 4 blocks of 512 or 1024 bytes: the header fits, the pixels do not.
        {"past the file size limit", PICTURE, "pic.bmp", "ulimit -f 4;", "", 0, nullptr, 0, -1, 0, 0, {'e', 2},
         "velmora-render: cannot write @: File too large\n", 'o'},
    };
    struct NAMEDSIGNAL {
        int SIGNAL;
        std::string NAME;
    };
    // Every signal whose default action ends the process and that can be
    // caught, but the faults and the two ignored, SIGPIPE and SIGXFSZ.
    std::vector<NAMEDSIGNAL> SIGNALS = {
        {SIGINT, "SIGINT"},       {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
        {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGXCPU, "SIGXCPU"},
        {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGIO, "SIGIO"},     {SIGSYS, "SIGSYS"},
        {SIGTRAP, "SIGTRAP"},     {SIGPWR, "SIGPWR"},   {SIGSTKFLT, "SIGSTKFLT"}};
    for (int SIGNAL = SIGRTMIN; SIGNAL <= SIGRTMAX; ++SIGNAL) {
        const std::string NAME = SIGNAL == SIGRTMIN   ? std::string("SIGRTMIN")
                                 : SIGNAL == SIGRTMAX ? std::string("SIGRTMAX")
                                                      : "SIGRTMIN+" + std::to_string(SIGNAL - SIGRTMIN);
        SIGNALS.push_back({SIGNAL, NAME});
    }
    for (const auto& SIGNAL : SIGNALS) {
        for (const char* POINT : {"steps", "write"}) {
            CASES.push_back({SIGNAL.NAME + " at " + POINT, PICTURE, "pic.bmp", "", "", 0, POINT, SIGNAL.SIGNAL,
                             std::string(POINT) == "steps" ? 0 : 54, 0, 0, {'k', SIGNAL.SIGNAL},
                             "velmora-render: interrupted by " + SIGNAL.NAME + ", @ left as it was\n", 'o'});
        }
    }
    return CASES;
}

class RenderHostileRun : public RenderHostile {
protected:
    // Starts the renderer with the case's arguments, under /bin/sh, which
    // runs the case's commands and then becomes the renderer (exec), so that
    // the process waited for is the renderer itself.
    pid_t STARTCASE(const HOSTILECASE& CASE, const std::string& TARGET) const {
        std::vector<std::string> WORDS = {"sh", "-c", CASE.SHELL + " exec " + CASE.WRAPPER + " \"$0\" \"$@\"",
                                          VELMORA_RENDER_PATH};
        for (const std::string& ARG : CASE.ARGS) WORDS.push_back(WITHTARGET(ARG, TARGET));
        std::vector<char*> ARGV;
        for (std::string& WORD : WORDS) ARGV.push_back(WORD.data());
        ARGV.push_back(nullptr);
        const std::string OUTPATH = ROOT + "/run.out", ERRPATH = ROOT + "/run.err";
        const pid_t PID = fork();
        if (PID == 0) {
            // A group of its own: a signal meant for the test's group (a
            // stopped member of a group that loses its last tie to the
            // session gets SIGHUP from the kernel) never reaches a renderer
            // held stopped here, while the test's own end still does.
            setpgid(0, 0);
            if (CASE.STOPAT != nullptr) setenv("VELMORA_RENDER_TEST_STOP", CASE.STOPAT, 1);
            else unsetenv("VELMORA_RENDER_TEST_STOP");
            // SIGQUIT and SIGXCPU dump core by default: not here.
            const struct rlimit NOCORE = {0, 0};
            setrlimit(RLIMIT_CORE, &NOCORE);
            dup2(open(OUTPATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(ERRPATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            if (CASE.PIPETO != 0) {
                int ENDS[2];
                if (pipe(ENDS) != 0) _exit(126);
                close(ENDS[0]);
                dup2(ENDS[1], CASE.PIPETO);
                close(ENDS[1]);
            }
            execv("/bin/sh", ARGV.data());
            _exit(127);
        }
        return PID;
    }

    // The temporary file beside the target, or empty.
    std::string TEMPFILE(const std::string& FOLDER) const {
        const std::string NAMES = LEFTOVERS(FOLDER);
        const size_t AT = NAMES.find(".velmora-render-");
        if (AT == std::string::npos) return "";
        return FOLDER + "/" + NAMES.substr(AT, NAMES.find('\n', AT) - AT);
    }

    void RUNCASE(const HOSTILECASE& CASE, const std::string& FOLDER, const std::string& REFERENCE) {
        SCOPED_TRACE(CASE.NAME);
        const std::string TARGET = FOLDER + "/" + CASE.TARGETNAME;
        WRITE(TARGET, OLDPICTURE);
        const auto START = std::chrono::steady_clock::now();
        const pid_t CHILD = STARTCASE(CASE, TARGET);
        ENDING END = AWAIT(CHILD);
        if (CASE.STOPAT != nullptr && CASE.END.KIND == 'e' && CASE.END.CODE == 2 && CASE.SIGNAL == 0 &&
            CASE.HOLD == 0 && CASE.NULLDESCRIPTORS == 0) {
            // Refused before drawing: the stop after the first steps is never reached.
            EXPECT_NE(END.KIND, 's') << "it began to draw";
        }
        if (END.KIND == 's') {
            EXPECT_NE(CASE.STOPAT, nullptr);
            const std::string TEMP = TEMPFILE(FOLDER);
            EXPECT_NE(TEMP, "") << "no temporary file at the stop";
            if (CASE.TEMPBYTES >= 0 && !TEMP.empty()) {
                EXPECT_EQ(static_cast<long>(READ(TEMP).size()), CASE.TEMPBYTES);
            }
            if (CASE.NULLDESCRIPTORS != 0) {
                for (int NUMBER = 0; NUMBER <= 2; ++NUMBER) {
                    char LINK[256] = {};
                    const std::string PATH = "/proc/" + std::to_string(CHILD) + "/fd/" + std::to_string(NUMBER);
                    EXPECT_GT(readlink(PATH.c_str(), LINK, sizeof LINK - 1), 0) << PATH;
                    EXPECT_STREQ(LINK, "/dev/null") << "descriptor " << NUMBER;
                }
            }
            if (CASE.HOLD != 0) {
                // The renderer's own rule: a progress line once a second has
                // passed since its start. A condition of time, not a guess.
                while (std::chrono::steady_clock::now() - START < std::chrono::milliseconds(1100)) {
                    usleep(20000);
                }
            }
            if (CASE.SIGNAL != 0) {
                EXPECT_EQ(kill(CHILD, CASE.SIGNAL), 0);
            }
            EXPECT_EQ(kill(CHILD, SIGCONT), 0);
            END = AWAIT(CHILD);
            if (END.KIND == 's') BURY(CHILD);
        }
        EXPECT_EQ(END.KIND, CASE.END.KIND);
        EXPECT_EQ(END.CODE, CASE.END.CODE);
        EXPECT_EQ(READ(ROOT + "/run.err"), WITHTARGET(CASE.ERR, TARGET));
        if (CASE.TARGETAFTER == 'l') {
            char LINK[256] = {};
            EXPECT_GT(readlink(TARGET.c_str(), LINK, sizeof LINK - 1), 0) << "the link is gone";
            EXPECT_EQ(std::string(LINK), DANGLINGTO);
        } else {
            const std::string AFTER = READ(TARGET);
            EXPECT_TRUE(AFTER == (CASE.TARGETAFTER == 'o' ? OLDPICTURE : REFERENCE))
                << (CASE.TARGETAFTER == 'o' ? "the old picture is lost" : "not the whole new picture") << ": "
                << AFTER.size() << " bytes";
        }
        EXPECT_EQ(TEMPFILE(FOLDER), "");
        EXPECT_EQ(LEFTOVERS(FOLDER), CASE.TARGETNAME + "\n");
        unlink(TARGET.c_str());
    }
};

TEST_F(RenderHostileRun, EndsCleanlyOrPutsTheWholePictureInPlace) {
    const std::string REFERENCE = ROOT + "/reference.bmp";
    ASSERT_EQ(RUN("--seed 1 --size 40x30 --steps 30000 --out '" + REFERENCE + "'").CODE, 0);
    const std::string PICTUREBYTES = READ(REFERENCE);
    ASSERT_EQ(PICTUREBYTES.size(), 54u + 40 * 30 * 4);
    for (const HOSTILECASE& CASE : HOSTILECASES()) RUNCASE(CASE, DIR, PICTUREBYTES);
}

// rename(2) in a sticky folder (mode 1777, as /tmp) replaces only what the
// user owns: another user's file is refused before anything is drawn, with
// the system's reason; the user's own file there is replaced. Root may
// replace anything, so the renderer runs as another user.
TEST_F(RenderHostileRun, AnotherUsersFileInAStickyFolderIsRefusedBeforeDrawing) {
    if (geteuid() != 0) GTEST_SKIP() << "files of two other users need root to make";
    const uid_t RUNNER = 65534, OTHER = 65533;
    const std::string REFERENCE = ROOT + "/reference.bmp";
    ASSERT_EQ(RUN("--seed 1 --size 40x30 --steps 30000 --out '" + REFERENCE + "'").CODE, 0);
    const std::string PICTUREBYTES = READ(REFERENCE);
    const std::string STICKY = DIR + "/shared";
    ASSERT_EQ(mkdir(STICKY.c_str(), 0777), 0);
    ASSERT_EQ(chmod(STICKY.c_str(), 01777), 0);
    ASSERT_EQ(chmod(ROOT.c_str(), 0755), 0);
    const std::string WRAPPER = "setpriv --reuid=" + std::to_string(RUNNER) + " --regid=" + std::to_string(RUNNER) +
                                " --clear-groups";
    const std::string TARGET = STICKY + "/pic.bmp";
    HOSTILECASE REFUSED = {"another user's file", PICTURE, "pic.bmp", "chown " + std::to_string(OTHER) + " '" +
                           TARGET + "';", WRAPPER, 0, "steps", 0, -1, 0, 0, {'e', 2},
                           "velmora-render: cannot write @: Operation not permitted (it belongs to another user, in a"
                           " sticky folder where only a file's owner may replace it)\n", 'o'};
    RUNCASE(REFUSED, STICKY, PICTUREBYTES);
    // The link itself is the entry that rename would replace, whether or
    // not it leads anywhere.
    HOSTILECASE LINK = REFUSED;
    LINK.NAME = "another user's link to nothing";
    LINK.SHELL = "rm -f '" + TARGET + "'; ln -s " + DANGLINGTO + " '" + TARGET + "'; chown -h " +
                 std::to_string(OTHER) + " '" + TARGET + "';";
    LINK.TARGETAFTER = 'l';
    RUNCASE(LINK, STICKY, PICTUREBYTES);
    HOSTILECASE OWN = REFUSED;
    OWN.NAME = "the user's own file";
    OWN.SHELL = "chown " + std::to_string(RUNNER) + " '" + TARGET + "';";
    OWN.STOPAT = nullptr;
    OWN.END = {'e', 0};
    OWN.ERR = "";
    OWN.TARGETAFTER = 'n';
    RUNCASE(OWN, STICKY, PICTUREBYTES);
}

// --help names the memory a picture needs, the canvas and its table of rows:
// a tall picture is drawn in that much (and a little for the program) and
// fails in less, with its one line.
TEST_F(RenderHostileRun, ATallPictureNeedsTheMemoryThatHelpNames) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit allows";
#endif
    EXPECT_NE(std::string(RENDERUSAGE).find("W x H x 4 bytes of memory for the canvas and H x 8 for"),
              std::string::npos);
    const long HEIGHT = 5000000, PROGRAMKB = 20000;
    const long NAMEDKB = (HEIGHT * 4 + HEIGHT * 8) / 1024;
    const std::string ARGS = "--seed 1 --size 1x" + std::to_string(HEIGHT) + " --steps 0 --out '" + DIR + "/tall.bmp'";
    const OUTCOME FITS = RUN(ARGS, NAMEDKB + PROGRAMKB);
    EXPECT_EQ(FITS.CODE, 0) << FITS.ERR;
    const OUTCOME SHORT = RUN(ARGS, HEIGHT * 4 / 1024 + PROGRAMKB);
    EXPECT_EQ(SHORT.CODE, 2);
    EXPECT_EQ(SHORT.ERR, "velmora-render: no memory for a 1x5000000 canvas\n");
}

}  // namespace

#endif
