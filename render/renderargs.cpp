/*
 * Turns the argument vector into a filled RENDERARGS, or into one line of text that says what is
 * wrong. PARSERENDERARGS walks the arguments in pairs of option and value, gives each value to the
 * parser for its kind and stops at the first fault; only after the walk does it look for options
 * that never came. A path is judged purely as text, by its extension, and no file is touched.
 * Nothing is kept between calls: the results go into the caller's ARGS and MESSAGE.
 */
#include "renderargs.h"

#include <cstring>

#include "velmoraversion.h"

// The limits in this text are typed by hand, so a change of STEPSLIMIT has to be repeated here.
// VELMORA_VERSION_TEXT has to be a string literal, since it is joined to its neighbours at compile
// time.
const char RENDERUSAGE[] =
    "usage: velmora-render --seed S --size WxH --steps N --out FILE.bmp\n"
    "       velmora-render --help\n"
    "\n"
    "Draws the Velmora animation without a window and writes the picture as a\n"
    "32-bit top-down BMP file.\n"
    "\n"
    "  --seed S    seeds the generator: a decimal number such as 42, -7.5, .5 or\n"
    "              1e6 (optional sign, digits with an optional fraction, optional\n"
    "              exponent; no blanks); |S| < 2^63 (9223372036854775808) once\n"
    "              rounded to a double; only its whole part counts\n"
    "  --size WxH  the picture, W and H whole numbers from 1 to 2147483647; the\n"
    "              file, 54 + W x H x 4 bytes, must fit the BMP limit of\n"
    "              4294967295 bytes (W x H at most 1073741810); the renderer\n"
    "              needs W x H x 4 bytes of memory for the canvas and H x 8 for\n"
    "              its table of rows\n"
    "  --steps N   steps to draw, a whole number from 0 to 922337203685477580\n"
    "  --out FILE  the BMP file to write: a name ending in .bmp (any case) or\n"
    "              without an extension; it must not exist or be a regular file\n"
    "              that may be replaced: a folder, device or pipe, and another\n"
    "              user's file or link (dangling or not) in a sticky folder\n"
    "              such as /tmp, are refused before anything is drawn\n"
    "  --help, -h  prints this text\n"
    "\n"
    "The picture is written to a new temporary file in FILE's folder, which is\n"
    "renamed over FILE only when complete: FILE is never seen half-written and\n"
    "no other file is touched. A FILE that is replaced keeps its permission\n"
    "bits; a new one gets those of any new file (0666 less the umask). Being\n"
    "a new file, a replaced FILE belongs to the user and group who run the\n"
    "renderer, and its other hard links keep the old picture; a read-only\n"
    "FILE is replaced all the same, as the folder allows. A symbolic link\n"
    "named FILE is replaced, never written through.\n"
    "\n"
    "The temporary file is named .velmora-render-<16 hex digits>.tmp. It is\n"
    "removed on every failure and every signal that can be caught; a run\n"
    "killed outright (SIGKILL, a power cut) leaves it behind, to be deleted\n"
    "by hand.\n"
    "\n"
    "Exit codes: 0 the picture is written; 2 bad arguments or a failure, told\n"
    "in one line on standard error with its cause (a full disk, a pipe whose\n"
    "reader is gone, a result line or this text that cannot be written), FILE\n"
    "left as it was unless the picture was complete; interrupted by a signal\n"
    "(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,\n"
    "SIGVTALRM, SIGPROF, SIGIO, SIGSYS, SIGTRAP, SIGPWR, SIGSTKFLT, SIGRTMIN\n"
    "to SIGRTMAX: every signal that ends a process and can be caught, but the\n"
    "faults; Ctrl+C, Ctrl+Break or the console closing on Windows): one\n"
    "line, the temporary file removed, FILE left as it was, and the renderer\n"
    "ends by that signal: a shell shows 128 + the signal number (130 for\n"
    "Ctrl+C).\n"
    "\n"
    "velmora-render " VELMORA_VERSION_TEXT ", part of Velmora: https://velmora.app\n";

namespace {

int32_t FAIL(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return -1;
}

// The renderer writes BMP files only: a name that claims another format
// (pic.png) would get content that does not match it. The extension is what
// follows the last "." of the last part of the path, unless that part
// begins with it (.hidden has none). -1 when the name fits a BMP file.
int32_t NAMEFITSBMP(const std::string& PATH) {
#ifdef _WIN32
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
    // counts as the name. The colon ends a drive prefix: in C:pic.png the name starts at 2.
    const size_t PARTSTART = PATH.find_last_of("/\\:") + 1;
#else
    const size_t PARTSTART = PATH.find_last_of('/') + 1;
#endif
    const size_t DOT = PATH.find_last_of('.');
    // The dot was sought in the whole path, so it may belong to a folder: in out.d/pic it is at 3
    // while the name starts at 6, which means no extension. Equality is the .hidden case.
    if (DOT == std::string::npos || DOT <= PARTSTART) return -1;
    // A name that ends in a dot gives an empty extension here, which is refused.
    std::string EXTENSION = PATH.substr(DOT + 1);
    for (char& C : EXTENSION) {
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    }
    return EXTENSION == "bmp" ? -1 : 0;
}

}  // namespace

int32_t PARSERENDERARGS(int ARGC, const char* const* ARGV, RENDERARGS& ARGS, std::string& MESSAGE) {
    // 0 until the option is seen, then -1. ARGS cannot tell this by itself, since 0 is a valid
    // seed and a valid number of steps.
    int32_t HAVESEED = 0, HAVESIZE = 0, HAVESTEPS = 0, HAVEOUT = 0;
    ARGS = RENDERARGS{0.0, 0, 0, 0, std::string(), 0};
    // K stands on an option and K + 1 on its value, so a value is not examined as an option: --out
    // --help names a file called --help.
    for (int K = 1; K < ARGC; K += 2) {
        const std::string NAME = ARGV[K];
        if (NAME == "--help" || NAME == "-h") {
            // Ends the walk at once: a fault in an earlier option has already been reported, and
            // whatever follows is not looked at.
            ARGS.WANTSHELP = -1;
            return 0;
        }
        if (NAME != "--seed" && NAME != "--size" && NAME != "--steps" && NAME != "--out") {
            if (NAME.empty() || NAME[0] != '-') {
                return FAIL(MESSAGE, "unexpected argument " + NAME + " (every value follows its option)");
            }
            return FAIL(MESSAGE, "unknown option " + NAME);
        }
        if (K + 1 >= ARGC) return FAIL(MESSAGE, "option " + NAME + " needs a value");
        const char* VALUE = ARGV[K + 1];
        // Each of the four names let through above sets HAVE; an option added there needs a branch
        // here too, or the test of *HAVE reads through null.
        int32_t* HAVE = nullptr;
        int32_t READRESULT = 0;  // 0 when VALUE is valid, as every parser here returns
        if (NAME == "--seed") {
            HAVE = &HAVESEED;
            READRESULT = PARSESEED(VALUE, ARGS.SEED);
        } else if (NAME == "--size") {
            HAVE = &HAVESIZE;
            READRESULT = PARSESIZE(VALUE, ARGS.WIDTH, ARGS.HEIGHT);
        } else if (NAME == "--steps") {
            HAVE = &HAVESTEPS;
            READRESULT = PARSEWHOLE(VALUE, STEPSLIMIT, ARGS.STEPS);
        } else if (NAME == "--out") {
            HAVE = &HAVEOUT;
            ARGS.OUTPATH = VALUE;
            READRESULT = ARGS.OUTPATH.empty() ? -1 : 0;
        }
        // Tested before READRESULT, so a repeated option is reported as such even when its second
        // value is bad.
        if (*HAVE != 0) return FAIL(MESSAGE, "option " + NAME + " given twice");
        *HAVE = -1;
        if (READRESULT != 0) {
            const std::string BAD = "bad " + NAME + " " + VALUE + ": ";
            if (NAME == "--size") return FAIL(MESSAGE, BAD + "want WxH, whole numbers from 1 to 2147483647");
            if (NAME == "--steps") return FAIL(MESSAGE, BAD + "want a whole number from 0 to " + std::to_string(STEPSLIMIT));
            if (NAME == "--seed") {
                return FAIL(MESSAGE, BAD + "want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6");
            }
            return FAIL(MESSAGE, "bad --out: want a file name");
        }
        if (NAME == "--out" && NAMEFITSBMP(ARGS.OUTPATH) == 0) {
            return FAIL(MESSAGE, "bad --out " + ARGS.OUTPATH +
                                     ": velmora-render writes BMP files only; want a name ending in .bmp");
        }
    }
    // Only the first gap in this order is named: a call without arguments reports --seed.
    if (HAVESEED == 0) return FAIL(MESSAGE, "missing --seed");
    if (HAVESIZE == 0) return FAIL(MESSAGE, "missing --size");
    if (HAVESTEPS == 0) return FAIL(MESSAGE, "missing --steps");
    if (HAVEOUT == 0) return FAIL(MESSAGE, "missing --out");
    return 0;
}
