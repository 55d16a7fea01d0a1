// A small X client for the tests of velmora: makes the windows that velmora
// is given, and sends the close request that a window manager would send.
//
//   xtesttool window W H [32]   makes and maps a W x H window (of depth 32
//                               with "32"), prints its id as 0x..., then
//                               obeys lines on standard input:
//                                 destroy  destroys the window, prints "destroyed"
//                                 resize W H
//                               and ends at the end of its input.
//   xtesttool close ID          sends WM_DELETE_WINDOW to window ID
//   xtesttool size ID           prints the window's size as WxH
//
// Exit code 0, or 1 with a message.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int FAIL(const char* TEXT) {
    std::fprintf(stderr, "xtesttool: %s\n", TEXT);
    return 1;
}

int MAKEWINDOW(::Display* D, int WIDTH, int HEIGHT, int DEPTH32) {
    const int SCREEN = DefaultScreen(D);
    ::Visual* VISUAL = DefaultVisual(D, SCREEN);
    int DEPTH = DefaultDepth(D, SCREEN);
    XSetWindowAttributes ATTRIBUTES{};
    unsigned long MASK = CWBackPixel | CWBorderPixel;
    ATTRIBUTES.background_pixel = 0x404040;
    ATTRIBUTES.border_pixel = 0;
    if (DEPTH32 != 0) {
        XVisualInfo INFO{};
        if (XMatchVisualInfo(D, SCREEN, 32, TrueColor, &INFO) == 0) return FAIL("no TrueColor visual of depth 32");
        VISUAL = INFO.visual;
        DEPTH = 32;
        ATTRIBUTES.colormap = XCreateColormap(D, RootWindow(D, SCREEN), VISUAL, AllocNone);
        MASK |= CWColormap;
    }
    const ::Window WINDOW = XCreateWindow(D, RootWindow(D, SCREEN), 0, 0, static_cast<unsigned>(WIDTH),
                                          static_cast<unsigned>(HEIGHT), 0, DEPTH, InputOutput, VISUAL, MASK,
                                          &ATTRIBUTES);
    XStoreName(D, WINDOW, "velmora test window");
    XMapWindow(D, WINDOW);
    XSync(D, False);
    std::printf("0x%lx\n", WINDOW);
    std::fflush(stdout);

    char LINE[256];
    while (std::fgets(LINE, sizeof LINE, stdin) != nullptr) {
        int W = 0, H = 0;
        if (std::strncmp(LINE, "destroy", 7) == 0) {
            XDestroyWindow(D, WINDOW);
            XSync(D, False);
            std::printf("destroyed\n");
            std::fflush(stdout);
        } else if (std::sscanf(LINE, "resize %d %d", &W, &H) == 2) {
            XResizeWindow(D, WINDOW, static_cast<unsigned>(W), static_cast<unsigned>(H));
            XSync(D, False);
            std::printf("resized\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

int SENDCLOSE(::Display* D, ::Window WINDOW) {
    XEvent EVENT{};
    EVENT.xclient.type = ClientMessage;
    EVENT.xclient.window = WINDOW;
    EVENT.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
    EVENT.xclient.format = 32;
    EVENT.xclient.data.l[0] = static_cast<long>(XInternAtom(D, "WM_DELETE_WINDOW", False));
    EVENT.xclient.data.l[1] = CurrentTime;
    XSendEvent(D, WINDOW, False, NoEventMask, &EVENT);
    XSync(D, False);
    return 0;
}

int PRINTSIZE(::Display* D, ::Window WINDOW) {
    XWindowAttributes ATTRIBUTES{};
    if (XGetWindowAttributes(D, WINDOW, &ATTRIBUTES) == 0) return FAIL("no such window");
    std::printf("%dx%d\n", ATTRIBUTES.width, ATTRIBUTES.height);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int ARGC, char** ARGV) {
    if (ARGC < 3) return FAIL("usage: xtesttool window W H [32] | close ID | size ID");
    ::Display* D = XOpenDisplay(nullptr);
    if (D == nullptr) return FAIL("cannot open the display");
    const std::string COMMAND = ARGV[1];
    const ::Window WINDOW = std::strtoul(ARGV[2], nullptr, 0);
    int CODE = 1;
    if (COMMAND == "window" && ARGC >= 4) {
        CODE = MAKEWINDOW(D, std::atoi(ARGV[2]), std::atoi(ARGV[3]), ARGC >= 5 && std::strcmp(ARGV[4], "32") == 0);
    } else if (COMMAND == "close") {
        CODE = SENDCLOSE(D, WINDOW);
    } else if (COMMAND == "size") {
        CODE = PRINTSIZE(D, WINDOW);
    } else {
        CODE = FAIL("unknown command");
    }
    // Closed in order, so a leak checker in a sanitizer build has nothing to say.
    XCloseDisplay(D);
    return CODE;
}
