// Which message ends the saver.
//
// In full-screen mode a key press (Alt combinations included), a left,
// right or middle button press end it at once (INPUTCLOSES); a pointer
// message ends it only when the pointer's screen position differs from the
// one recorded when the window was made (INPUTCHECKSPOINTER, then
// POINTERHASMOVED: one pixel on either axis is enough). Everything else -
// releases, wheel turns, other buttons, every message in preview mode -
// goes on to the window's ordinary handling (INPUTPASSES).
//
// Portable: the message numbers are the platform's, written out here.
#pragma once
#include <cstdint>

constexpr uint32_t INPUTWMMOUSEMOVE = 0x0200;
constexpr uint32_t INPUTWMLBUTTONDOWN = 0x0201;
constexpr uint32_t INPUTWMRBUTTONDOWN = 0x0204;
constexpr uint32_t INPUTWMMBUTTONDOWN = 0x0207;
constexpr uint32_t INPUTWMKEYDOWN = 0x0100;
constexpr uint32_t INPUTWMSYSKEYDOWN = 0x0104;

constexpr int32_t INPUTPASSES = 0;
constexpr int32_t INPUTCLOSES = 1;
constexpr int32_t INPUTCHECKSPOINTER = 2;

struct POINTERPOSITION {
    int32_t X;
    int32_t Y;
};

int32_t CLASSIFYINPUT(int32_t ISPREVIEW, uint32_t MESSAGE);

// -1 when NOW differs from START on either axis, else 0.
int32_t POINTERHASMOVED(POINTERPOSITION NOW, POINTERPOSITION START);
