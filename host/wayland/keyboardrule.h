// Whether another client holds the keyboard, so that velmora-wayland, as a
// saver, must end and let it be seen: a locker, an input inhibitor or a
// session lock takes the keyboard from whatever had it.
//
// The compositor's word on where the keyboard is comes as wl_keyboard's
// enter and leave, each naming one of the saver's surfaces. A leave after
// an enter ends the saver, with two exceptions: the focus moving on to
// another of its own surfaces (a leave, then an enter elsewhere, at once),
// and a surface that the saver itself let go. A leave followed by an enter
// of the same surface counts as lost too: that is how sway 1.7 shows an
// input inhibitor's start, taking the focus away and handing it back to the
// surface that lies over the lock. To know that no enter follows, the saver
// asks for a round trip (wl_display.sync) on each leave and judges when its
// answer comes: every focus change made before it has been read by then.
//
// Started under a lock, the saver never gets the keyboard: it asks for a
// round trip when its first surface shows and when a keyboard appears, and
// where no enter has come by its answer it ends KEYBOARDGRACEMICROS later
// unless an enter comes meanwhile (for a compositor that gives the focus a
// moment later). The enter itself, with whatever keys it says are held,
// ends nothing.
//
// Portable: no platform call. Surfaces are told apart by a number of the
// caller's (the protocol object's id), 0 for one the saver let go.
#pragma once
#include <cstdint>

constexpr int64_t KEYBOARDGRACEMICROS = 500000;

struct KEYBOARDHOLD {
    int32_t FOCUSED;    // -1 between the keyboard's enter and leave
    int32_t LEFT;       // -1 from a leave until the next enter
    uint32_t LEFTFROM;  // the surface the last leave named
    int32_t LOST;       // -1: the keyboard is another's now
    int64_t DUE;        // the saver ends at this time unless an enter comes first; 0: no end due
};

void NOTEKEYBOARDENTER(KEYBOARDHOLD& HOLD, uint32_t SURFACE);
void NOTEKEYBOARDLEAVE(KEYBOARDHOLD& HOLD, uint32_t SURFACE);
// The round trip asked for came back at NOW. AFTERLEAVE: it was asked for
// on a leave. WATCHED: -1 when the saver has a keyboard and a surface shown
// (otherwise there is no keyboard to lose).
void NOTEKEYBOARDSETTLED(KEYBOARDHOLD& HOLD, int64_t NOW, int32_t AFTERLEAVE, int32_t WATCHED);
// -1 when, at NOW, the saver must end: the keyboard is another's.
int32_t KEYBOARDLOST(const KEYBOARDHOLD& HOLD, int64_t NOW);
