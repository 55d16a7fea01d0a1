/*
 * Brings the Wayland host from the command line to its first surfaces and words the messages with
 * which it gives up. STARTWAYLANDSAVER copies the options into WAYLANDINFO, connects, makes two
 * round trips with a check after each, then covers the outputs. Each step relies on what the one
 * before left in WAYLANDINFO, so the order matters. Failures go through FAILWAYLAND, which does
 * not return, so the code after a check can count on what it checked.
 */
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commandanswer.h"
#include "errorstate.h"
#include "hackoptions.h"
#include "saverwayland.h"
#include "stopsignals.h"

WAYLANDINFORECORD WAYLANDINFO{};

namespace {

// One round trip; the events it brings are handled on the way.
void ROUNDTRIP() {
    if (wl_display_roundtrip(WAYLANDINFO.DISPLAY) < 0) CONNECTIONLOST();
}

// libwayland's own words (a bad XDG_RUNTIME_DIR, a message it could not
// marshal) never reach standard error by themselves: the last of them, on
// one line, ends the line that says why the program ends.
char LIBRARYSAID[256];

// Runs inside libwayland calls. Each message overwrites the last, and one longer than 255
// characters is cut to fit.
void ONLIBRARYLOG(const char* FORMAT, va_list ARGUMENTS) {
    std::vsnprintf(LIBRARYSAID, sizeof LIBRARYSAID, FORMAT, ARGUMENTS);
    // Covers the whole array, the bytes behind the terminator included, which is harmless since
    // the text still ends at its zero.
    for (char& EACH : LIBRARYSAID) {
        if (EACH == '\n') EACH = ' ';
    }
    // The newline that ended the message is a space by now; trimming it keeps the closing bracket
    // in LIBRARYWORDS against the text.
    size_t LENGTH = std::strlen(LIBRARYSAID);
    while (LENGTH > 0 && LIBRARYSAID[LENGTH - 1] == ' ') LIBRARYSAID[--LENGTH] = '\0';
}

std::string LIBRARYWORDS() {
    return LIBRARYSAID[0] != '\0' ? std::string(" (libwayland: ") + LIBRARYSAID + ")" : std::string();
}

// Where the connection was sought: WAYLAND_SOCKET, a descriptor handed
// down, comes before WAYLAND_DISPLAY, whose default is "wayland-0".
void CONNECT() {
    // Cleared so that a code left by an earlier call is not reported as the reason.
    errno = 0;
    WAYLANDINFO.DISPLAY = wl_display_connect(nullptr);
    if (WAYLANDINFO.DISPLAY != nullptr) return;
    // Kept at once, before the string work and getenv below can change errno.
    const int CODE = errno;
    const std::string WHY = CODE != 0 ? std::string(": ") + std::strerror(CODE) : std::string();
    const char* SOCKET = std::getenv("WAYLAND_SOCKET");
    if (SOCKET != nullptr) {
        FAILWAYLAND(1, (std::string("cannot connect to a Wayland compositor through WAYLAND_SOCKET=\"") + SOCKET +
                        "\", which is not an open socket's descriptor" + WHY + LIBRARYWORDS())
                           .c_str());
    }
    const char* NAME = std::getenv("WAYLAND_DISPLAY");
    const std::string SHOWN = NAME != nullptr && *NAME != '\0' ? NAME : "wayland-0";
    FAILWAYLAND(1, ("cannot connect to a Wayland compositor at WAYLAND_DISPLAY=\"" + SHOWN + "\"" + WHY +
                    " (is one running, and WAYLAND_DISPLAY and XDG_RUNTIME_DIR set?)" + LIBRARYWORDS())
                       .c_str());
}

void NEEDGLOBALS() {
    if (WAYLANDINFO.COMPOSITOR == nullptr || WAYLANDINFO.SHM == nullptr) {
        FAILWAYLAND(1, "the compositor offers no wl_compositor or wl_shm");
    }
    // Tested before the general case below, so that a wallpaper gets the message naming its option
    // even where xdg-shell exists.
    if (WAYLANDINFO.LAYERSHELL == nullptr && WAYLANDINFO.WALLPAPER != 0) {
        FAILWAYLAND(1, "--wallpaper needs the layer shell (zwlr_layer_shell_v1), which this compositor does not offer");
    }
    if (WAYLANDINFO.LAYERSHELL == nullptr && WAYLANDINFO.WMBASE == nullptr) {
        FAILWAYLAND(1, "the compositor offers neither the layer shell (zwlr_layer_shell_v1) nor xdg-shell");
    }
    if (WAYLANDINFO.LAYERSHELL == nullptr) LISTENTOWMBASE();
}

// The output that --output names is there at the start, or the saver would
// cover nothing and wait for ever.
void NEEDCHOSENOUTPUT() {
    if (WAYLANDINFO.OUTPUTNAME == nullptr) return;
    std::string NAMES;
    for (const OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT == nullptr) continue;
        if (std::strcmp(OUTPUT->NAME, WAYLANDINFO.OUTPUTNAME) == 0) return;
        // The separator goes before every name but the first: "DP-1, DP-2".
        NAMES += NAMES.empty() ? "" : ", ";
        NAMES += OUTPUT->NAME;
    }
    FAILWAYLAND(1, (std::string("no output named \"") + WAYLANDINFO.OUTPUTNAME + "\" (the outputs: " +
                    (NAMES.empty() ? "none" : NAMES) + ")")
                       .c_str());
}

}  // namespace

void STARTWAYLANDSAVER(int ARGC, char** ARGV) {
    NAMELOCATION("QZ_WaylandSaverKit", "STARTWAYLANDSAVER");
    RESTORESTOPSIGNALS();

    // Static because WAYLANDINFO.OUTPUTNAME points into its string, which COVEROUTPUT still
    // compares after this procedure has returned.
    static HACKOPTIONS OPTIONS;
    std::string MESSAGE;
    const int32_t VERDICT = PARSEHACKOPTIONS(HACKWAYLAND, ARGC, ARGV, nullptr, OPTIONS, MESSAGE);
    if (VERDICT == OPTIONSHELP) ANSWERHELP(HACKWAYLAND);
    if (VERDICT != OPTIONSRUN) ANSWERBADOPTIONS(HACKWAYLAND, MESSAGE.c_str());
    WAYLANDINFO.WALLPAPER = OPTIONS.WALLPAPER;
    WAYLANDINFO.OUTPUTNAME = OPTIONS.OUTPUTNAME.empty() ? nullptr : OPTIONS.OUTPUTNAME.c_str();
    WAYLANDINFO.HASSEED = OPTIONS.HASSEED;
    WAYLANDINFO.SEED = OPTIONS.SEED;
    WAYLANDINFO.STEPS = OPTIONS.STEPS;
    WAYLANDINFO.DELAY = OPTIONS.DELAY;
    WAYLANDINFO.SPEED = OPTIONS.SPEED;
    WAYLANDINFO.LINGER = OPTIONS.LINGER;
    WAYLANDINFO.SHOWFPS = OPTIONS.SHOWFPS;

    // Set before connecting, so that what the library says about a failed connection is caught
    // too.
    wl_log_set_handler_client(ONLIBRARYLOG);
    CONNECT();
    LISTENTOREGISTRY();
    ROUNDTRIP();  // the globals
    NEEDGLOBALS();
    ROUNDTRIP();  // every output's description, and its name
    NEEDCHOSENOUTPUT();
    WAYLANDINFO.STARTED = -1;
    // COVEROUTPUT itself passes over outputs that are not described or not the chosen one.
    for (OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT != nullptr) COVEROUTPUT(OUTPUT);
    }
}

void FAILWAYLAND(int32_t CODE, const char* TEXT) { FAILDISPLAYPROGRAM(HACKWAYLAND, CODE, TEXT); }

void SAYWAYLAND(const char* TEXT) { SAYDISPLAYPROGRAM(HACKWAYLAND, TEXT); }

void CONNECTIONLOST() {
    // A null display has no error to ask for; 0 leaves the reason out of the message.
    const int CODE = WAYLANDINFO.DISPLAY != nullptr ? wl_display_get_error(WAYLANDINFO.DISPLAY) : 0;
    // Only after EPROTO does the library hold a protocol error's details; the interface can still
    // come back null.
    if (CODE == EPROTO) {
        const wl_interface* INTERFACE = nullptr;
        uint32_t ID = 0;
        const uint32_t ERROR = wl_display_get_protocol_error(WAYLANDINFO.DISPLAY, &INTERFACE, &ID);
        FAILWAYLAND(1, (std::string("the compositor reported a protocol error ") + std::to_string(ERROR) + " on " +
                        (INTERFACE != nullptr ? INTERFACE->name : "an unknown interface") + LIBRARYWORDS())
                           .c_str());
    }
    FAILWAYLAND(1, (std::string("lost the connection to the Wayland compositor") +
                    (CODE != 0 ? std::string(": ") + std::strerror(CODE) : std::string()) + LIBRARYWORDS())
                       .c_str());
}
