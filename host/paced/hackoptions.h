// The command line of the paced display programs, one parser for both:
// velmora, the XScreenSaver display program (PROGRAM HACKX11), and where it
// draws,
//
//     velmora [-window | -root | -window-id ID] [-geometry WxH]
//             [-display NAME] [-visual NAME] [-delay USECS] [-speed N]
//             [-linger SECONDS] [-fps] [-seed S] [-steps N] [-help]
//
// and velmora-wayland (HACKWAYLAND), which takes the same pace, picture and
// -fps options by the same rules, and of its own only
//
//     velmora-wayland [--wallpaper] [--output NAME] ...
//
// (--wallpaper: the desktop's background layer instead of a saver over
// everything; --output NAME: that output alone instead of every one). Each
// program refuses the other's own options as unknown.
//
// velmora takes the rest of the options that XScreenSaver's daemon and its
// settings program pass to any display program (-mono, -install, -pair,
// -sync, -xrm VALUE, ...): accepted, and ignored where it has no use for
// them.
//
// Every option may be written with one dash or two. Of -window, -root and
// -window-id the last one given counts. The window it draws on:
//   - -window-id ID: window ID (hexadecimal "0x..." or decimal);
//   - otherwise, when XSCREENSAVER_WINDOW is set and not empty and -window
//     was not given: that window (the daemon passes -root with it);
//   - otherwise -root: the root window;
//   - otherwise (or -window): a window of its own, WxH (1024x768 unless
//     -geometry says otherwise).
// -seed S seeds the animation with S (PARSESEED, velmora-render's rule; only
// its whole part counts) instead of a fine clock and the process id; -steps N (0 to STEPSLIMIT)
// draws N steps and then holds the picture, so that it can be compared with
// velmora-render's.
// -delay, -speed and -linger pace the drawing: a frame every DELAY
// microseconds, SPEED steps in each (0: as fast as the machine goes), the
// finished picture held LINGER seconds. -visual names the visual of a
// window of its own: default, a TrueColor name (truecolor, best, color) or
// a visual id; a class velmora cannot draw on is refused here.
//
// PARSEHACKOPTIONS fills OPTIONS and returns OPTIONSRUN, OPTIONSHELP (print
// HACKUSAGE(PROGRAM), exit 0) or OPTIONSBAD with a one-line MESSAGE that
// names the option or the variable at fault (exit 2). SCREENSAVERWINDOW
// counts for HACKX11 alone.
// PARSEWINDOWID reads a window id: "0x" or "0X" and 1 to 8 hexadecimal
// digits, or decimal digits only; 1 to 0xFFFFFFFF. Returns 0 or -1.
//
// Portable: no platform call. The caller reads the environment.
#pragma once
#include <cstdint>
#include <string>

#include "pacing.h"

constexpr int32_t HACKX11 = 0;
constexpr int32_t HACKWAYLAND = 1;

constexpr int32_t DRAWOWNWINDOW = 0;
constexpr int32_t DRAWROOT = 1;
constexpr int32_t DRAWGIVENWINDOW = 2;

constexpr int32_t OPTIONSRUN = 0;
constexpr int32_t OPTIONSHELP = 1;
constexpr int32_t OPTIONSBAD = 2;

constexpr int32_t VISUALDEFAULT = 0;
constexpr int32_t VISUALTRUECOLOR = 1;  // a TrueColor visual of the screen that velmora draws on
constexpr int32_t VISUALBYID = 2;

constexpr int32_t OWNWINDOWWIDTH = 1024;
constexpr int32_t OWNWINDOWHEIGHT = 768;
// The largest window side that the X protocol can carry.
constexpr int32_t LARGESTSIDE = 32767;

struct HACKOPTIONS {
    int32_t WHERE;       // DRAWOWNWINDOW, DRAWROOT or DRAWGIVENWINDOW
    uint32_t WINDOWID;   // the window for DRAWGIVENWINDOW
    std::string WINDOWFROM;  // the option or variable that named it
    int32_t WIDTH;       // size of a window of its own
    int32_t HEIGHT;
    std::string DISPLAYNAME;  // empty: the DISPLAY variable
    int32_t HASSEED;     // -1 when -seed was given
    double SEED;
    int64_t STEPS;       // -1: draw for ever
    int64_t DELAY;       // microseconds from the start of one frame to the next
    int32_t SPEED;       // steps per frame; 0: unpaced
    int32_t LINGER;      // seconds the finished picture rests
    int32_t SHOWFPS;     // -1: frame and step rates in the bottom-left corner
    int32_t VISUALKIND;  // VISUALDEFAULT, VISUALTRUECOLOR or VISUALBYID
    uint32_t VISUALID;   // for VISUALBYID
    int32_t WALLPAPER;   // -1: velmora-wayland as the desktop's background
    std::string OUTPUTNAME;  // velmora-wayland's one output; empty: every one
};

int32_t PARSEHACKOPTIONS(int32_t PROGRAM, int ARGC, const char* const* ARGV, const char* SCREENSAVERWINDOW,
                         HACKOPTIONS& OPTIONS, std::string& MESSAGE);
int32_t PARSEWINDOWID(const std::string& TEXT, uint32_t& ID);

// The text of --help, and the program's name for messages.
const char* HACKUSAGE(int32_t PROGRAM);
const char* HACKNAME(int32_t PROGRAM);
