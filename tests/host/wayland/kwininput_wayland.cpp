// Keyboard and pointer for the tests of velmora-wayland on KWin: KWin has
// neither the virtual keyboard nor the virtual pointer of wlroots, so this
// client sends its input through KWin's own fake input device
// (org_kde_kwin_fake_input), which KWin offers when its permission checks
// are off (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1).
//
//   kwininput   obeys lines of standard input, one command a line,
//               answering each with "done" once the compositor has taken
//               it, and ends at the end of its input. One device lives as
//               long as the tool: each new fake device adds the seat's
//               pointer again under the client being tested.
//
// Commands:
//   abs X Y     the pointer to X, Y of the compositor's layout
//   rel DX DY   the pointer moved by DX, DY pixels
//   click B     button B pressed and let go (a Linux input code: 272 left,
//               273 right)
//   scroll N    the vertical wheel turned by N steps (negative: up)
//   key K       key K pressed and let go (a Linux input code: 16 q,
//               1 Escape)
//
// Exit code 0; 1 with a message (no compositor, no fake input, a command it
// does not know).
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

#include <cstdio>
#include <cstring>

namespace {

// Pressed and released, as the protocol's and Linux input's button states.
constexpr uint32_t RELEASED = 0;
constexpr uint32_t PRESSED = 1;
// A wheel step is 15 units of scrolling, as libinput reports one.
constexpr int WHEELSTEP = 15;

struct KWININPUT {
    wl_display* DISPLAY = nullptr;
    org_kde_kwin_fake_input* INPUT = nullptr;
};

int FAIL(const char* TEXT) {
    std::fprintf(stderr, "kwininput: %s\n", TEXT);
    return 1;
}

void NOTEGLOBAL(void* DATA, wl_registry* REGISTRY, uint32_t NAME, const char* INTERFACE, uint32_t VERSION) {
    KWININPUT* TOOL = static_cast<KWININPUT*>(DATA);
    // Version 4 brought the keyboard's keys.
    if (std::strcmp(INTERFACE, org_kde_kwin_fake_input_interface.name) == 0 && VERSION >= 4) {
        TOOL->INPUT =
            static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(REGISTRY, NAME, &org_kde_kwin_fake_input_interface, 4));
    }
}

void NOTEGLOBALGONE(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRYLISTENER = {NOTEGLOBAL, NOTEGLOBALGONE};

// One command of LINE's words; 0 when sent and taken, -1 when not known or
// the compositor has gone.
int SENDCOMMAND(KWININPUT* TOOL, const char* LINE) {
    char WORD[16] = {};
    long A = 0, B = 0;
    const int COUNT = std::sscanf(LINE, "%15s %ld %ld", WORD, &A, &B);
    org_kde_kwin_fake_input* P = TOOL->INPUT;
    if (COUNT == 3 && std::strcmp(WORD, "abs") == 0 && A >= 0 && B >= 0) {
        org_kde_kwin_fake_input_pointer_motion_absolute(P, wl_fixed_from_int(static_cast<int>(A)),
                                                        wl_fixed_from_int(static_cast<int>(B)));
    } else if (COUNT == 3 && std::strcmp(WORD, "rel") == 0) {
        org_kde_kwin_fake_input_pointer_motion(P, wl_fixed_from_int(static_cast<int>(A)),
                                               wl_fixed_from_int(static_cast<int>(B)));
    } else if (COUNT == 2 && std::strcmp(WORD, "click") == 0 && A > 0) {
        org_kde_kwin_fake_input_button(P, static_cast<uint32_t>(A), PRESSED);
        org_kde_kwin_fake_input_button(P, static_cast<uint32_t>(A), RELEASED);
    } else if (COUNT == 2 && std::strcmp(WORD, "scroll") == 0 && A != 0) {
        org_kde_kwin_fake_input_axis(P, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(static_cast<int>(WHEELSTEP * A)));
    } else if (COUNT == 2 && std::strcmp(WORD, "key") == 0 && A > 0) {
        org_kde_kwin_fake_input_keyboard_key(P, static_cast<uint32_t>(A), PRESSED);
        org_kde_kwin_fake_input_keyboard_key(P, static_cast<uint32_t>(A), RELEASED);
    } else {
        std::fprintf(stderr, "kwininput: unknown command \"%s\"\n", LINE);
        return -1;
    }
    return wl_display_roundtrip(TOOL->DISPLAY) < 0 ? -1 : 0;
}

int RUNTOOL(KWININPUT* TOOL) {
    wl_registry* REGISTRY = wl_display_get_registry(TOOL->DISPLAY);
    wl_registry_add_listener(REGISTRY, &REGISTRYLISTENER, TOOL);
    if (wl_display_roundtrip(TOOL->DISPLAY) < 0) return FAIL("the compositor did not answer");
    if (TOOL->INPUT == nullptr) return FAIL("the compositor has no org_kde_kwin_fake_input of version 4");
    // KWin makes the device at the first request; it may ask whoever
    // runs the session, so the tool says who it is.
    org_kde_kwin_fake_input_authenticate(TOOL->INPUT, "velmora tests", "input for the tests of velmora-wayland");
    if (wl_display_roundtrip(TOOL->DISPLAY) < 0) return FAIL("the compositor did not take the fake input");

    char LINE[128];
    while (std::fgets(LINE, sizeof LINE, stdin) != nullptr) {
        LINE[std::strcspn(LINE, "\n")] = '\0';
        if (LINE[0] == '\0') continue;
        if (SENDCOMMAND(TOOL, LINE) != 0) return 1;
        std::printf("done\n");
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(TOOL->INPUT);
    wl_registry_destroy(REGISTRY);
    return wl_display_roundtrip(TOOL->DISPLAY) < 0 ? 1 : 0;
}

}  // namespace

int main() {
    KWININPUT TOOL;
    TOOL.DISPLAY = wl_display_connect(nullptr);
    if (TOOL.DISPLAY == nullptr) return FAIL("no Wayland compositor (WAYLAND_DISPLAY)");
    const int CODE = RUNTOOL(&TOOL);
    wl_display_disconnect(TOOL.DISPLAY);
    return CODE;
}
