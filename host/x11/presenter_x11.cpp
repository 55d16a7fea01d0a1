#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "canvas.h"
#include "errorstate.h"
#include "eventrule.h"
#include "hackinfo.h"
#include "programend.h"
#include "screenhack.h"

namespace {

using CLOCK = std::chrono::steady_clock;
constexpr std::chrono::milliseconds PRESENTINTERVAL{17};

[[noreturn]] void ENDHACK() {
    NAMELOCATION("QZ_XScreenSaverKit", "ENDHACK");
    HACKINFO.ISCLOSING.store(-1);
    ENDPROGRAM(0);
}

HACKEVENT DESCRIBE(XEvent& EVENT) {
    HACKEVENT DESCRIPTION{EVENT.type, 0, 0, 0};
    switch (EVENT.type) {
        case KeyPress:
            DESCRIPTION.ONHACKWINDOW = EVENT.xkey.window == HACKINFO.WINDOW ? -1 : 0;
            DESCRIPTION.KEYSYM = static_cast<uint32_t>(XLookupKeysym(&EVENT.xkey, 0));
            break;
        case DestroyNotify:
            DESCRIPTION.ONHACKWINDOW = EVENT.xdestroywindow.window == HACKINFO.WINDOW ? -1 : 0;
            break;
        case ClientMessage:
            DESCRIPTION.ONHACKWINDOW = EVENT.xclient.window == HACKINFO.WINDOW ? -1 : 0;
            DESCRIPTION.ISCLOSEREQUEST = (EVENT.xclient.message_type == HACKINFO.WMPROTOCOLS &&
                                          EVENT.xclient.format == 32 &&
                                          static_cast<::Atom>(EVENT.xclient.data.l[0]) == HACKINFO.WMDELETEWINDOW)
                                             ? -1
                                             : 0;
            break;
        default:
            break;
    }
    return DESCRIPTION;
}

void HANDLEEVENTS() {
    NAMELOCATION("QZ_XScreenSaverKit", "HANDLEEVENTS");
    while (XPending(HACKINFO.DISPLAY) > 0) {
        XEvent EVENT{};
        XNextEvent(HACKINFO.DISPLAY, &EVENT);
        if (EVENT.type == ConfigureNotify && EVENT.xconfigure.window == HACKINFO.WINDOW) {
            HACKINFO.WINDOWWIDTH = EVENT.xconfigure.width;
            HACKINFO.WINDOWHEIGHT = EVENT.xconfigure.height;
        }
        if (EVENTENDSHACK(HACKINFO.ISOWNWINDOW, DESCRIBE(EVENT)) != 0) ENDHACK();
    }
    if (HACKINFO.WINDOWGONE != 0) ENDHACK();
}

// Milliseconds from NOW to DUE, rounded up, so the wait never ends early.
int WAITMS(CLOCK::time_point NOW, CLOCK::time_point DUE) {
    if (DUE <= NOW) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(DUE - NOW).count());
}

}  // namespace

void PRESENTFRAME() {
    NAMELOCATION("QZ_XScreenSaverKit", "PRESENTFRAME");
    const CLOCK::time_point START = CLOCK::now();
    ::Display* D = HACKINFO.DISPLAY;
    const int32_t W = HACKINFO.WINDOWWIDTH;
    const int32_t H = HACKINFO.WINDOWHEIGHT;
    if (HACKINFO.CANVASIMAGE != nullptr && W == HACKINFO.CANVASWIDTH && H == HACKINFO.CANVASHEIGHT) {
        // Straight from the canvas: the server reads it as it stands.
        XShmPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, HACKINFO.CANVASIMAGE, 0, 0, 0, 0, static_cast<unsigned>(W),
                     static_cast<unsigned>(H), False);
    } else {
        if (W != HACKINFO.FRAMEWIDTH || H != HACKINFO.FRAMEHEIGHT) MAKEFRAME(W, H);
        XImage* FRAME = HACKINFO.FRAME;
        if (FRAME == nullptr) return;
        COPYFRAME(static_cast<const uint32_t*>(CANVASVIEW()), HACKINFO.CANVASWIDTH, reinterpret_cast<uint32_t*>(FRAME->data),
                  HACKINFO.FRAMEWIDTH, HACKINFO.FRAMEHEIGHT, FRAME->bytes_per_line / 4, HACKINFO.XMAP,
                  HACKINFO.YMAP, HACKINFO.LAYOUT);
        const auto FW = static_cast<unsigned>(HACKINFO.FRAMEWIDTH);
        const auto FH = static_cast<unsigned>(HACKINFO.FRAMEHEIGHT);
        if (HACKINFO.FRAMEINSHM != 0) {
            XShmPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, FRAME, 0, 0, 0, 0, FW, FH, False);
        } else {
            XPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, FRAME, 0, 0, 0, 0, FW, FH);
        }
    }
    // The server has read the shared pixels once this returns, so the next
    // copy cannot tear a frame still being read, and frames never queue up.
    XSync(D, False);
    HACKINFO.PRESENTNANOS.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(CLOCK::now() - START).count());
    HACKINFO.FRAMESPRESENTED.fetch_add(1);
}

void PRESENTERTHREAD(void* USERDATA) {
    NAMELOCATION("QZ_XScreenSaverKit", "PRESENTERTHREAD");
    static_cast<void>(USERDATA);
    pollfd WATCHED[2] = {{ConnectionNumber(HACKINFO.DISPLAY), POLLIN, 0}, {HACKINFO.STOPPIPE, POLLIN, 0}};
    CLOCK::time_point DUE = CLOCK::now();
    for (;;) {
        HANDLEEVENTS();
        CLOCK::time_point NOW = CLOCK::now();
        if (NOW >= DUE) {
            PRESENTFRAME();
            DUE += PRESENTINTERVAL;
            // After a stall, the next frame is one interval away, not a burst.
            if (DUE < NOW) DUE = NOW + PRESENTINTERVAL;
            HANDLEEVENTS();
            NOW = CLOCK::now();
        }
        // Asleep until the next frame, an event or a stop signal. A broken
        // connection wakes it too, and the X library then reports it.
        WATCHED[0].revents = 0;
        WATCHED[1].revents = 0;
        const int READY = poll(WATCHED, 2, WAITMS(NOW, DUE));
        if (READY < 0 && errno != EINTR) FAILHACK(1, "cannot wait for the X server");
        if (READY > 0 && WATCHED[1].revents != 0) ENDHACK();
    }
}
