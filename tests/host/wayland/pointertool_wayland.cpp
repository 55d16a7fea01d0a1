// A pointer for the tests of velmora-wayland: the headless compositor's
// seat has no pointer of its own, so this client makes one through the
// wlroots virtual pointer and moves it, presses its buttons and turns its
// wheel, as a mouse would.
//
//   pointertool COMMAND...   obeys the commands given, then ends
//   pointertool              obeys lines of standard input, one command a
//                            line, answering each with "done" once the
//                            compositor has taken it, and ends at the end
//                            of its input (the one pointer device lives as
//                            long as the tool: a device made and removed
//                            for each command would add and remove the
//                            seat's pointer under the client being tested)
//
// Commands, each sent as one event sequence (ended by a frame):
//   abs X Y W H     the pointer to X, Y of a W x H space mapped onto the
//                   compositor's layout
//   rel DX DY       the pointer moved by DX, DY pixels
//   press B         button B (a Linux input code: 272 left, 273 right)
//   release B       pressed down, let go
//   click B         press, then release, in two sequences
//   scroll N        N steps of the vertical wheel (negative: up)
//
// Exit code 0; 1 with a message (no compositor, no virtual pointer, a
// command it does not know).
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct POINTERTOOL {
    wl_display* DISPLAY = nullptr;
    zwlr_virtual_pointer_manager_v1* MANAGER = nullptr;
    zwlr_virtual_pointer_v1* POINTER = nullptr;
    unsigned TIME = 0;
};

int FAIL(const char* TEXT) {
    std::fprintf(stderr, "pointertool: %s\n", TEXT);
    return 1;
}

void NOTEGLOBAL(void* DATA, wl_registry* REGISTRY, uint32_t NAME, const char* INTERFACE, uint32_t VERSION) {
    POINTERTOOL* TOOL = static_cast<POINTERTOOL*>(DATA);
    if (std::strcmp(INTERFACE, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        // Version 1 has every request the tool sends.
        (void)VERSION;
        TOOL->MANAGER = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(REGISTRY, NAME, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void NOTEGLOBALGONE(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRYLISTENER = {NOTEGLOBAL, NOTEGLOBALGONE};

// Event times only need to grow: the compositor passes them on.
unsigned NEXTTIME(POINTERTOOL* TOOL) {
    TOOL->TIME += 10;
    return TOOL->TIME;
}

// One command of LINE's words; 0 when sent and taken, -1 when not known or
// the compositor has gone.
int SENDCOMMAND(POINTERTOOL* TOOL, const char* LINE) {
    char WORD[16] = {};
    long A = 0, B = 0, C = 0, D = 0;
    const int COUNT = std::sscanf(LINE, "%15s %ld %ld %ld %ld", WORD, &A, &B, &C, &D);
    zwlr_virtual_pointer_v1* P = TOOL->POINTER;
    if (COUNT == 5 && std::strcmp(WORD, "abs") == 0 && A >= 0 && B >= 0 && C > A && D > B) {
        zwlr_virtual_pointer_v1_motion_absolute(P, NEXTTIME(TOOL), static_cast<uint32_t>(A), static_cast<uint32_t>(B),
                                                static_cast<uint32_t>(C), static_cast<uint32_t>(D));
    } else if (COUNT == 3 && std::strcmp(WORD, "rel") == 0) {
        zwlr_virtual_pointer_v1_motion(P, NEXTTIME(TOOL), wl_fixed_from_int(static_cast<int>(A)),
                                       wl_fixed_from_int(static_cast<int>(B)));
    } else if (COUNT == 2 && (std::strcmp(WORD, "press") == 0 || std::strcmp(WORD, "click") == 0)) {
        zwlr_virtual_pointer_v1_button(P, NEXTTIME(TOOL), static_cast<uint32_t>(A), WL_POINTER_BUTTON_STATE_PRESSED);
        if (WORD[0] == 'c') {
            zwlr_virtual_pointer_v1_frame(P);
            zwlr_virtual_pointer_v1_button(P, NEXTTIME(TOOL), static_cast<uint32_t>(A),
                                           WL_POINTER_BUTTON_STATE_RELEASED);
        }
    } else if (COUNT == 2 && std::strcmp(WORD, "release") == 0) {
        zwlr_virtual_pointer_v1_button(P, NEXTTIME(TOOL), static_cast<uint32_t>(A), WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (COUNT == 2 && std::strcmp(WORD, "scroll") == 0 && A != 0) {
        // A wheel step is 15 units of scrolling, as libinput reports one.
        zwlr_virtual_pointer_v1_axis_source(P, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(P, NEXTTIME(TOOL), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_int(static_cast<int>(15 * A)), static_cast<int32_t>(A));
    } else {
        std::fprintf(stderr, "pointertool: unknown command \"%s\"\n", LINE);
        return -1;
    }
    zwlr_virtual_pointer_v1_frame(P);
    return wl_display_roundtrip(TOOL->DISPLAY) < 0 ? -1 : 0;
}

int RUNTOOL(POINTERTOOL* TOOL, int ARGC, char** ARGV) {
    wl_registry* REGISTRY = wl_display_get_registry(TOOL->DISPLAY);
    wl_registry_add_listener(REGISTRY, &REGISTRYLISTENER, TOOL);
    if (wl_display_roundtrip(TOOL->DISPLAY) < 0) return FAIL("the compositor did not answer");
    if (TOOL->MANAGER == nullptr) return FAIL("the compositor has no zwlr_virtual_pointer_manager_v1");
    TOOL->POINTER = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(TOOL->MANAGER, nullptr);
    if (wl_display_roundtrip(TOOL->DISPLAY) < 0) return FAIL("the compositor did not make the pointer");

    // Commands from the command line: a word and its numbers at a time.
    int K = 1;
    while (K < ARGC) {
        char LINE[128] = {};
        int USED = std::snprintf(LINE, sizeof LINE, "%s", ARGV[K]);
        int J = K + 1;
        while (J < ARGC && (ARGV[J][0] == '-' || (ARGV[J][0] >= '0' && ARGV[J][0] <= '9')) && USED < 100) {
            USED += std::snprintf(LINE + USED, sizeof LINE - static_cast<size_t>(USED), " %s", ARGV[J]);
            J++;
        }
        if (SENDCOMMAND(TOOL, LINE) != 0) return 1;
        K = J;
    }
    if (ARGC == 1) {
        char LINE[128];
        while (std::fgets(LINE, sizeof LINE, stdin) != nullptr) {
            LINE[std::strcspn(LINE, "\n")] = '\0';
            if (LINE[0] == '\0') continue;
            if (SENDCOMMAND(TOOL, LINE) != 0) return 1;
            std::printf("done\n");
            std::fflush(stdout);
        }
    }
    zwlr_virtual_pointer_v1_destroy(TOOL->POINTER);
    zwlr_virtual_pointer_manager_v1_destroy(TOOL->MANAGER);
    wl_registry_destroy(REGISTRY);
    return wl_display_roundtrip(TOOL->DISPLAY) < 0 ? 1 : 0;
}

}  // namespace

int main(int ARGC, char** ARGV) {
    POINTERTOOL TOOL;
    TOOL.DISPLAY = wl_display_connect(nullptr);
    if (TOOL.DISPLAY == nullptr) return FAIL("no Wayland compositor (WAYLAND_DISPLAY)");
    const int CODE = RUNTOOL(&TOOL, ARGC, ARGV);
    wl_display_disconnect(TOOL.DISPLAY);
    return CODE;
}
