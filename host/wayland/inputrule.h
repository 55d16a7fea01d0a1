// Which input ends velmora-wayland as a saver.
//
// A key press (not its release: a saver started from a terminal must not end
// when Enter, pressed to start it, is let go), a button press, a scroll, or
// a move of the pointer of more than POINTERSLACK surface pixels on either
// axis from where it entered the surface. The enter itself is no move: the
// pointer lies where it lies when the surface appears under it. As a
// wallpaper nothing ends it.
//
// The caller describes the event in an INPUTEVENT, with Wayland's own
// numbers for the states, so the rule is tested without a compositor.
//
// Portable: no platform call.
#pragma once
#include <cstdint>

constexpr int32_t INPUTKEY = 0;
constexpr int32_t INPUTBUTTON = 1;
constexpr int32_t INPUTSCROLL = 2;
constexpr int32_t INPUTENTER = 3;
constexpr int32_t INPUTMOTION = 4;

// wl_keyboard.key_state and wl_pointer.button_state: pressed.
constexpr uint32_t INPUTPRESSED = 1;
constexpr double POINTERSLACK = 8.0;

struct INPUTEVENT {
    int32_t KIND;    // INPUTKEY ... INPUTMOTION
    uint32_t STATE;  // keys and buttons: pressed or released
    double X;        // enter and motion: the pointer on the surface
    double Y;
};

// Where the pointer entered the surface it is on.
struct POINTERTRACK {
    int32_t INSIDE;  // -1 between enter and leave
    double ENTERX;
    double ENTERY;
};

// -1 when EVENT ends velmora-wayland, else 0; notes an enter in TRACK.
int32_t INPUTENDSSAVER(int32_t WALLPAPER, POINTERTRACK& TRACK, const INPUTEVENT& EVENT);
