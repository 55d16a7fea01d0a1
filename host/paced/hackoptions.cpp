/*
 * Turns the command line of either program into one HACKOPTIONS record. PARSEHACKOPTIONS writes
 * the defaults first, then walks the arguments once and stops at the first error or request for
 * help. Pace and picture options go into the record as they are read, while the choice of window
 * waits in locals until the loop is over, because a later option or the environment variable can
 * still change it. The PARSE helpers here return a negative number for text they refuse, and the
 * caller turns that into a message.
 */
#include "hackoptions.h"

#include "optionvalues.h"
#include "text.h"

#include "velmoraversion.h"

namespace {

// The version is joined in as a neighbouring literal, so its macro must expand to a string
// literal. Defaults and ranges are typed out by hand in both usage texts and have to follow the
// constants when those change.
const char X11USAGE[] =
    "velmora " VELMORA_VERSION_TEXT ": Velmora's ribbons as an XScreenSaver display program, or in a window.\n"
    "\n"
    "usage: velmora [options]\n"
    "  -window            draw in a window of its own (the default)\n"
    "  -root              draw on the root window, or on XSCREENSAVER_WINDOW when set\n"
    "  -window-id ID      draw on window ID (0x... or decimal)\n"
    "  -geometry WxH      size of its own window (default 1024x768)\n"
    "  -display NAME      the X display (default: $DISPLAY)\n"
    "  -visual NAME       visual of its own window: default, truecolor, best, color or an id\n"
    "  -delay USECS       microseconds from one frame to the next (default 20000, 0 to 10000000)\n"
    "  -speed N           steps drawn in each frame (default 600, 0 to 1000001; 0: flat out)\n"
    "  -linger SECONDS    how long the finished picture rests (default 2, 0 to 60)\n"
    "  -fps, -no-fps      show (or not) the frame and step rates in the bottom-left corner\n"
    "  -seed S            seed the animation with S instead of the clock\n"
    "  -steps N           draw N steps, then hold the picture\n"
    "  -help              print this text\n"
    "\n"
    "Accepted and ignored, as in every display program: -mono, -install, -noinstall,\n"
    "-pair, -sync, -synchronous, -iconic, -reverse, -rv, and -xrm, -name, -title,\n"
    "-background, -bg, -foreground, -fg, -font, -fn, each with a value.\n"
    "\n"
    "Every option may also be written with two dashes (--root). When the\n"
    "variable XSCREENSAVER_WINDOW names a window, as the daemon sets it,\n"
    "velmora draws there unless -window or -window-id says otherwise.\n"
    "In its own window, q, Escape or closing the window end it.\n";

const char WAYLANDUSAGE[] =
    "velmora-wayland " VELMORA_VERSION_TEXT ": Velmora's ribbons as a Wayland screen saver or live wallpaper.\n"
    "\n"
    "usage: velmora-wayland [options]\n"
    "  --wallpaper        draw on the desktop's background layer and never end on input\n"
    "  --output NAME      cover output NAME alone (default: every output)\n"
    "  --delay USECS      microseconds from one frame to the next (default 20000, 0 to 10000000)\n"
    "  --speed N          steps drawn in each frame (default 600, 0 to 1000001; 0: flat out)\n"
    "  --linger SECONDS   how long the finished picture rests (default 2, 0 to 60)\n"
    "  --fps, --no-fps    show (or not) the frame and step rates in the bottom-left corner\n"
    "  --seed S           seed every output's picture with S instead of the clock\n"
    "  --steps N          draw N steps, then hold the picture\n"
    "  --help             print this text\n"
    "\n"
    "Every option may also be written with one dash (-seed). As a saver (the\n"
    "default) it covers every output, each with a picture of its own, and ends\n"
    "on a key press, a button, a scroll or a move of the pointer. On a\n"
    "compositor without the layer shell it shows a full-screen window per output.\n";

// Lets a refusing branch set the message and return its result in one statement.
int32_t BAD(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return OPTIONSBAD;
}

// The renderer's WxH, each side at most what the X protocol carries.
int32_t PARSEGEOMETRY(const std::string& TEXT, int32_t& WIDTH, int32_t& HEIGHT) {
    // Read into locals first, so a refused size leaves WIDTH and HEIGHT as they were.
    int32_t W = 0, H = 0;
    if (PARSESIZE(TEXT, W, H) != 0 || W > LARGESTSIDE || H > LARGESTSIDE) return -1;
    WIDTH = W;
    HEIGHT = H;
    return 0;
}

// The options that stock display programs take and velmora has no use for:
// each is read (with its value, if it has one) and dropped.
struct IGNOREDOPTION {
    const char* NAME;
    int32_t HASVALUE;  // -1 when the next argument is its value
};

// Names stand here with one dash, because the lookup happens after a second dash has been removed.
// A wrong HASVALUE would shift the reading of every later argument by one.
constexpr IGNOREDOPTION IGNOREDOPTIONS[] = {
    {"-mono", 0},        {"-install", 0},    {"-noinstall", 0}, {"-pair", 0},       {"-sync", 0},
    {"-synchronous", 0}, {"-iconic", 0},     {"-reverse", 0},   {"-rv", 0},         {"-xrm", -1},
    {"-name", -1},       {"-title", -1},     {"-background", -1}, {"-bg", -1},      {"-foreground", -1},
    {"-fg", -1},         {"-font", -1},      {"-fn", -1},
};

// The result points into the constant table, so nobody has to free it; null means the name is not
// in it.
const IGNOREDOPTION* FINDIGNORED(const std::string& NAME) {
    for (const IGNOREDOPTION& OPTION : IGNOREDOPTIONS) {
        if (NAME == OPTION.NAME) return &OPTION;
    }
    return nullptr;
}

// The visual names of X programs, in any letter case. Names of visual
// classes that velmora cannot draw on give -2.
int32_t PARSEVISUAL(const std::string& TEXT, int32_t& KIND, uint32_t& ID) {
    const std::string NAME = LOWERCASE(TEXT);
    if (NAME == "default") {
        KIND = VISUALDEFAULT;
        return 0;
    }
    if (NAME == "truecolor" || NAME == "best" || NAME == "color" || NAME == "colour") {
        KIND = VISUALTRUECOLOR;
        return 0;
    }
    // A result of its own, -2, lets the caller explain that the class is unsuitable instead of
    // calling the name misspelt.
    if (NAME == "mono" || NAME == "gray" || NAME == "grey" || NAME == "staticgray" || NAME == "grayscale" ||
        NAME == "staticcolor" || NAME == "pseudocolor" || NAME == "directcolor") {
        return -2;
    }
    // A visual id follows the rules of a window id, so 0 is refused here too. KIND changes only
    // after the id has been read.
    if (PARSEWINDOWID(TEXT, ID) != 0) return -1;
    KIND = VISUALBYID;
    return 0;
}

}  // namespace

int32_t PARSEWINDOWID(const std::string& TEXT, uint32_t& ID) {
    uint64_t VALUE = 0;
    // At least one character must follow the prefix; a bare "0x" goes to the decimal branch
    // instead.
    if (TEXT.size() > 2 && TEXT[0] == '0' && (TEXT[1] == 'x' || TEXT[1] == 'X')) {
        // Ten characters are the prefix and 8 digits, so VALUE cannot pass 0xFFFFFFFF. Leading
        // zeros count towards the 8.
        if (TEXT.size() > 10) return -1;
        for (size_t K = 2; K < TEXT.size(); ++K) {
            const int32_t DIGIT = DIGITVALUE(TEXT[K], 16);
            if (DIGIT < 0) return -1;
            // For "0x1A", VALUE goes from 0 to 1 and then to 1 * 16 + 10 = 26.
            VALUE = VALUE * 16 + static_cast<uint64_t>(DIGIT);
        }
    } else {
        int64_t DECIMAL = 0;
        // The bound keeps a decimal id within 32 bits, so the narrowing cast at the end loses
        // nothing.
        if (PARSEWHOLE(TEXT, UINT32_MAX, DECIMAL) != 0) return -1;
        VALUE = static_cast<uint64_t>(DECIMAL);
    }
    // Catches zero from both branches, "0" as well as "0x0", before ID is touched.
    if (VALUE == 0) return -1;
    ID = static_cast<uint32_t>(VALUE);
    return 0;
}

// Any PROGRAM other than HACKWAYLAND counts as velmora, here, in HACKNAME and in the parser.
const char* HACKUSAGE(int32_t PROGRAM) { return PROGRAM == HACKWAYLAND ? WAYLANDUSAGE : X11USAGE; }

const char* HACKNAME(int32_t PROGRAM) { return PROGRAM == HACKWAYLAND ? "velmora-wayland" : "velmora"; }

int32_t PARSEHACKOPTIONS(int32_t PROGRAM, int ARGC, const char* const* ARGV, const char* SCREENSAVERWINDOW,
                         HACKOPTIONS& OPTIONS, std::string& MESSAGE) {
    // The values are matched to the fields of HACKOPTIONS by position, so a field added or moved
    // there must be added or moved here. After OPTIONSBAD or OPTIONSHELP the record may hold a
    // mixture of defaults and options already read.
    OPTIONS = HACKOPTIONS{DRAWOWNWINDOW, 0, std::string(), OWNWINDOWWIDTH, OWNWINDOWHEIGHT, std::string(), 0, 0.0,
                          -1, DEFAULTDELAY, DEFAULTSPEED, DEFAULTLINGER, 0, VISUALDEFAULT, 0, 0, std::string()};
    const bool X11 = PROGRAM != HACKWAYLAND;
    const std::string UNKNOWN = std::string(" (") + HACKNAME(PROGRAM) + " --help lists the options)";
    // The choice made on the command line; -1 while none was made.
    int32_t CHOSEN = -1;
    // Id and name of the last -window-id stay out of OPTIONS until the loop ends, since a later
    // -root or -window overrides them.
    uint32_t CHOSENID = 0;
    std::string CHOSENFROM;

    for (int K = 1; K < ARGC; ++K) {
        const std::string GIVEN = ARGV[K];
        // One dash or two: "--root" is "-root".
        std::string NAME = GIVEN;
        // "--root" loses one dash, but a bare "--" is left alone and ends as an unknown option.
        // GIVEN keeps the user's spelling for the messages.
        if (NAME.size() > 2 && NAME[0] == '-' && NAME[1] == '-') NAME.erase(0, 1);

        // Help is answered on the spot: nothing after it is checked, but an error before it has
        // already been reported.
        if (NAME == "-help" || NAME == "-h") return OPTIONSHELP;
        if (!X11 && NAME == "-wallpaper") {
            OPTIONS.WALLPAPER = -1;
            continue;
        }
        if (X11 && NAME == "-window") {
            CHOSEN = DRAWOWNWINDOW;
            continue;
        }
        if (X11 && NAME == "-root") {
            CHOSEN = DRAWROOT;
            continue;
        }
        if (NAME == "-fps" || NAME == "-no-fps") {
            OPTIONS.SHOWFPS = NAME == "-fps" ? -1 : 0;
            continue;
        }
        // velmora-wayland has no ignored options; "-mono" is unknown to it.
        const IGNOREDOPTION* IGNORED = X11 ? FINDIGNORED(NAME) : nullptr;
        if (IGNORED != nullptr && IGNORED->HASVALUE == 0) continue;
        const bool SHARED = NAME == "-seed" || NAME == "-steps" || NAME == "-delay" || NAME == "-speed" ||
                            NAME == "-linger";
        const bool OWN = X11 ? NAME == "-window-id" || NAME == "-geometry" || NAME == "-display" || NAME == "-visual"
                             : NAME == "-output";
        // Tested before the value is looked for, so a misspelt option at the end of the line is
        // reported as unknown and not as lacking a value.
        if (IGNORED == nullptr && !SHARED && !OWN) return BAD(MESSAGE, "unknown option " + GIVEN + UNKNOWN);
        if (K + 1 >= ARGC) return BAD(MESSAGE, GIVEN + " needs a value");
        // The next argument is taken as the value even when it begins with a dash. That allows
        // "-seed -7.5", and it keeps "-title -root" from choosing the root window.
        const std::string VALUE = ARGV[++K];
        // The value was stepped over but is not examined, so even an empty one passes.
        if (IGNORED != nullptr) continue;
        int64_t WHOLE = 0;
        if (NAME == "-window-id") {
            if (PARSEWINDOWID(VALUE, CHOSENID) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad window id \"" + VALUE + "\" (want 0x... or decimal, not 0)");
            }
            CHOSEN = DRAWGIVENWINDOW;
            CHOSENFROM = GIVEN;
        } else if (NAME == "-geometry") {
            if (PARSEGEOMETRY(VALUE, OPTIONS.WIDTH, OPTIONS.HEIGHT) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad size \"" + VALUE + "\" (want WxH, each 1 to 32767)");
            }
        } else if (NAME == "-output") {
            if (VALUE.empty()) return BAD(MESSAGE, GIVEN + ": empty output name");
            OPTIONS.OUTPUTNAME = VALUE;
        } else if (NAME == "-display") {
            if (VALUE.empty()) return BAD(MESSAGE, GIVEN + ": empty display name");
            OPTIONS.DISPLAYNAME = VALUE;
        } else if (NAME == "-seed") {
            if (PARSESEED(VALUE, OPTIONS.SEED) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad seed \"" + VALUE + "\" (want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6)");
            }
            OPTIONS.HASSEED = -1;
        } else if (NAME == "-delay") {
            // DELAY and STEPS are 64-bit and are filled directly; SPEED and LINGER are 32-bit and
            // pass through WHOLE, whose upper bound has been checked before the cast. The ranges
            // in these messages are literal text, apart from that of -steps.
            if (PARSEWHOLE(VALUE, LARGESTDELAY, OPTIONS.DELAY) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad delay \"" + VALUE + "\" (want microseconds, 0 to 10000000)");
            }
        } else if (NAME == "-speed") {
            if (PARSEWHOLE(VALUE, LARGESTSPEED, WHOLE) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad speed \"" + VALUE + "\" (want steps per frame, 0 to 1000001)");
            }
            OPTIONS.SPEED = static_cast<int32_t>(WHOLE);
        } else if (NAME == "-linger") {
            if (PARSEWHOLE(VALUE, LARGESTLINGER, WHOLE) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad linger \"" + VALUE + "\" (want seconds, 0 to 60)");
            }
            OPTIONS.LINGER = static_cast<int32_t>(WHOLE);
        } else if (NAME == "-visual") {
            // An earlier id may stay in VISUALID after a later "-visual default"; it counts only
            // while VISUALKIND is VISUALBYID.
            const int32_t READ = PARSEVISUAL(VALUE, OPTIONS.VISUALKIND, OPTIONS.VISUALID);
            if (READ == -2) {
                return BAD(MESSAGE, GIVEN + ": velmora cannot draw on a " + VALUE + " visual (it needs TrueColor)");
            }
            if (READ != 0) {
                return BAD(MESSAGE, GIVEN + ": bad visual \"" + VALUE +
                                        "\" (want default, truecolor, best, color or a visual id)");
            }
        } else {
            // Only -steps is left at this point. A new option added to SHARED or OWN needs a
            // branch of its own above, or its value would be read as a step count.
            if (PARSEWHOLE(VALUE, STEPSLIMIT, OPTIONS.STEPS) != 0) {
                return BAD(MESSAGE, GIVEN + ": bad count \"" + VALUE + "\" (want a whole number from 0 to " + std::to_string(STEPSLIMIT) + ")");
            }
        }
    }

    // An explicit -window-id comes first and -window rules out the variable, but -root does not:
    // with XSCREENSAVER_WINDOW set, "-root" draws in the window it names.
    if (CHOSEN == DRAWGIVENWINDOW) {
        OPTIONS.WHERE = DRAWGIVENWINDOW;
        OPTIONS.WINDOWID = CHOSENID;
        OPTIONS.WINDOWFROM = CHOSENFROM;
    } else if (X11 && CHOSEN != DRAWOWNWINDOW && SCREENSAVERWINDOW != nullptr && *SCREENSAVERWINDOW != '\0') {
        // The variable is parsed only when it decides the window, so a malformed one does no harm
        // beside -window or -window-id.
        if (PARSEWINDOWID(SCREENSAVERWINDOW, OPTIONS.WINDOWID) != 0) {
            return BAD(MESSAGE, std::string("XSCREENSAVER_WINDOW: bad window id \"") + SCREENSAVERWINDOW +
                                    "\" (want 0x... or decimal, not 0)");
        }
        OPTIONS.WHERE = DRAWGIVENWINDOW;
        OPTIONS.WINDOWFROM = "XSCREENSAVER_WINDOW";
    } else if (CHOSEN == DRAWROOT) {
        // With no branch taken, WHERE keeps DRAWOWNWINDOW from the defaults.
        OPTIONS.WHERE = DRAWROOT;
    }
    return OPTIONSRUN;
}
