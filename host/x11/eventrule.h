// Which X event ends velmora.
//
// On a window of its own: the window manager's close request (a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW), the key q (either
// case) or Escape, and the window's destruction. On a window it was given
// (the daemon's, a preview, -window-id, the root): only the destruction of
// that window; keys and every other event belong to whoever owns it.
//
// The caller describes the event in a HACKEVENT with the X protocol's own
// numbers, written out here, so the rule is tested without a server.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

constexpr int32_t XKEYPRESS = 2;
constexpr int32_t XDESTROYNOTIFY = 17;
constexpr int32_t XCONFIGURENOTIFY = 22;
constexpr int32_t XCLIENTMESSAGE = 33;

constexpr uint32_t XKEYSYMESCAPE = 0xFF1B;
constexpr uint32_t XKEYSYMQSMALL = 0x0071;
constexpr uint32_t XKEYSYMQCAPITAL = 0x0051;

struct HACKEVENT {
    int32_t TYPE;             // the X event type
    int32_t ONHACKWINDOW;     // -1 when the event is about the window velmora draws on
    uint32_t KEYSYM;          // KeyPress: the key's symbol in its unshifted form
    int32_t ISCLOSEREQUEST;   // ClientMessage: -1 for WM_PROTOCOLS with WM_DELETE_WINDOW
};

// -1 when EVENT ends velmora, else 0.
int32_t EVENTENDSHACK(int32_t ISOWNWINDOW, const HACKEVENT& EVENT);
