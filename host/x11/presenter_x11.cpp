#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "canvas.h"
#include "errorstate.h"
#include "eventrule.h"
#include "hackinfo.h"
#include "programend.h"
#include "screenhack.h"

namespace {

using CLOCK = std::chrono::steady_clock;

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

// The canvas goes straight from its shared image when the window has its size.
int32_t PUTSSTRAIGHT() {
    return (HACKINFO.CANVASIMAGE != nullptr && HACKINFO.WINDOWWIDTH == HACKINFO.CANVASWIDTH &&
            HACKINFO.WINDOWHEIGHT == HACKINFO.CANVASHEIGHT)
               ? -1
               : 0;
}

void HANDLEEVENTS() {
    NAMELOCATION("QZ_XScreenSaverKit", "HANDLEEVENTS");
    while (XPending(HACKINFO.DISPLAY) > 0) {
        XEvent EVENT{};
        XNextEvent(HACKINFO.DISPLAY, &EVENT);
        if (EVENT.type == ConfigureNotify && EVENT.xconfigure.window == HACKINFO.WINDOW &&
            (EVENT.xconfigure.width != HACKINFO.WINDOWWIDTH || EVENT.xconfigure.height != HACKINFO.WINDOWHEIGHT)) {
            HACKINFO.WINDOWWIDTH = EVENT.xconfigure.width;
            HACKINFO.WINDOWHEIGHT = EVENT.xconfigure.height;
            HACKINFO.WHOLEDUE = -1;
            // A frame of a huge window is huge: the canvas going straight
            // again needs none. Any other size makes its own in its place.
            if (PUTSSTRAIGHT() != 0) DROPFRAME();
        }
        if (EVENT.type == Expose && EVENT.xexpose.window == HACKINFO.WINDOW) HACKINFO.WHOLEDUE = -1;
        if (EVENTENDSHACK(HACKINFO.ISOWNWINDOW, DESCRIBE(EVENT)) != 0) ENDHACK();
    }
    if (HACKINFO.WINDOWGONE != 0) ENDHACK();
}

// Milliseconds from NOW to DUE, rounded up, so the wait never ends early.
int WAITMS(CLOCK::time_point NOW, CLOCK::time_point DUE) {
    if (DUE <= NOW) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(DUE - NOW).count());
}

int64_t NOWMICROS() {
    return std::chrono::duration_cast<std::chrono::microseconds>(CLOCK::now().time_since_epoch()).count();
}

// The window's pixels X0 <= x < X1, Y0 <= y < Y1, from the canvas.
void PUTWINDOWPART(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1) {
    ::Display* D = HACKINFO.DISPLAY;
    if (X0 < 0) X0 = 0;
    if (Y0 < 0) Y0 = 0;
    if (X1 > HACKINFO.WINDOWWIDTH) X1 = HACKINFO.WINDOWWIDTH;
    if (Y1 > HACKINFO.WINDOWHEIGHT) Y1 = HACKINFO.WINDOWHEIGHT;
    if (X1 <= X0 || Y1 <= Y0) return;
    const auto W = static_cast<unsigned>(X1 - X0);
    const auto H = static_cast<unsigned>(Y1 - Y0);
    if (PUTSSTRAIGHT() != 0) {
        // Straight from the canvas: the server reads it as it stands.
        XShmPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, HACKINFO.CANVASIMAGE, X0, Y0, X0, Y0, W, H, False);
        return;
    }
    if (HACKINFO.WINDOWWIDTH != HACKINFO.FRAMEWIDTH || HACKINFO.WINDOWHEIGHT != HACKINFO.FRAMEHEIGHT) {
        MAKEFRAME(HACKINFO.WINDOWWIDTH, HACKINFO.WINDOWHEIGHT);
    }
    XImage* FRAME = HACKINFO.FRAME;
    if (FRAME == nullptr || X1 > HACKINFO.FRAMEWIDTH || Y1 > HACKINFO.FRAMEHEIGHT) return;
    COPYFRAMEPART(static_cast<const uint32_t*>(CANVASVIEW()), HACKINFO.CANVASWIDTH, FRAME->data, FRAME->bytes_per_line,
                  X0, Y0, X1, Y1, HACKINFO.XMAP, HACKINFO.YMAP, HACKINFO.LAYOUT);
    if (HACKINFO.FRAMEINSHM != 0) {
        XShmPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, FRAME, X0, Y0, X0, Y0, W, H, False);
    } else {
        XPutImage(D, HACKINFO.WINDOW, HACKINFO.GC, FRAME, X0, Y0, X0, Y0, W, H);
    }
}

// The part of the window that shows the canvas rectangle R.
void PUTCANVASRECT(const DIRTYRECT& R) {
    if (PUTSSTRAIGHT() != 0) {
        PUTWINDOWPART(R.X, R.Y, R.X + R.WIDTH, R.Y + R.HEIGHT);
        return;
    }
    if (HACKINFO.WINDOWWIDTH != HACKINFO.FRAMEWIDTH || HACKINFO.WINDOWHEIGHT != HACKINFO.FRAMEHEIGHT) {
        MAKEFRAME(HACKINFO.WINDOWWIDTH, HACKINFO.WINDOWHEIGHT);
    }
    if (HACKINFO.FRAME == nullptr) return;
    int32_t X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    DESTSPAN(HACKINFO.XMAP, HACKINFO.FRAMEWIDTH, R.X, R.X + R.WIDTH, X0, X1);
    DESTSPAN(HACKINFO.YMAP, HACKINFO.FRAMEHEIGHT, R.Y, R.Y + R.HEIGHT, Y0, Y1);
    PUTWINDOWPART(X0, Y0, X1, Y1);
}

// -fps: the two lines of rates on a black box in the bottom-left corner,
// drawn on the window over what was put there; the canvas is not touched.
void DRAWRATES() {
    ::Display* D = HACKINFO.DISPLAY;
    const int32_t ASCENT = HACKINFO.FONT != nullptr ? HACKINFO.FONT->ascent : 11;
    const int32_t LINE = HACKINFO.FONT != nullptr ? HACKINFO.FONT->ascent + HACKINFO.FONT->descent : 13;
    constexpr int32_t MARGIN = 4;
    const int32_t BOXWIDTH = 160;
    const int32_t BOXTOP = HACKINFO.WINDOWHEIGHT - 2 * LINE - 2 * MARGIN;
    // What the last frame's lines covered shows the canvas again first.
    PUTWINDOWPART(0, BOXTOP, BOXWIDTH, HACKINFO.WINDOWHEIGHT);
    XSetForeground(D, HACKINFO.GC, HACKINFO.WHITEPIXEL);
    XSetBackground(D, HACKINFO.GC, HACKINFO.BLACKPIXEL);
    for (int32_t K = 0; K < 2; ++K) {
        const char* TEXT = HACKINFO.FPS.TEXT[K];
        XDrawImageString(D, HACKINFO.WINDOW, HACKINFO.GC, MARGIN, BOXTOP + MARGIN + K * LINE + ASCENT, TEXT,
                         static_cast<int>(std::strlen(TEXT)));
    }
}

// A frame is on the window: counted for -fps, and for the tests' stop.
void COUNTSHOWN() {
    ++HACKINFO.FRAMESSHOWN;
    if (HACKINFO.STOPAFTERFRAMES != 0 && HACKINFO.FRAMESSHOWN == HACKINFO.STOPAFTERFRAMES) kill(getpid(), SIGSTOP);
}

}  // namespace

void PRESENTRECTS(const DIRTYRECT* RECTS, int32_t COUNT) {
    NAMELOCATION("QZ_XScreenSaverKit", "PRESENTRECTS");
    const CLOCK::time_point START = CLOCK::now();
    for (int32_t K = 0; K < COUNT; ++K) PUTCANVASRECT(RECTS[K]);
    if (HACKINFO.SHOWFPS != 0) DRAWRATES();
    // The server has read the shared pixels once this returns, so the next
    // copy cannot tear a frame still being read, and frames never queue up.
    XSync(HACKINFO.DISPLAY, False);
    HACKINFO.PRESENTNANOS.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(CLOCK::now() - START).count());
    HACKINFO.FRAMESPRESENTED.fetch_add(1);
}

void PRESENTFRAME() {
    const DIRTYRECT WHOLE{0, 0, HACKINFO.CANVASWIDTH, HACKINFO.CANVASHEIGHT};
    PRESENTRECTS(&WHOLE, 1);
}

namespace {

// Unpaced: what the animation painted since the last take, if anything;
// nothing is put, and no round trip made, when it painted nothing.
void PRESENTCHANGES() {
    HACKINFO.CHANGESSIGNALLED.store(0);
    TAKEDIRTYTILES(HACKINFO.PASSEDTILES, HACKINFO.TAKENDIRTY);
    const int32_t COUNT = LISTDIRTYRECTS(HACKINFO.TAKENDIRTY, HACKINFO.RECTS);
    if (COUNT == 0) return;
    FPSFRAME(HACKINFO.FPS, NOWMICROS(), HACKINFO.STEPSDRAWN.load(std::memory_order_relaxed));
    PRESENTRECTS(HACKINFO.RECTS, COUNT);
    COUNTSHOWN();
}

}  // namespace

void PRESENTERTHREAD(void* USERDATA) {
    NAMELOCATION("QZ_XScreenSaverKit", "PRESENTERTHREAD");
    static_cast<void>(USERDATA);
    pollfd WATCHED[3] = {{ConnectionNumber(HACKINFO.DISPLAY), POLLIN, 0},
                         {HACKINFO.LETGOPIPE[0], POLLIN, 0},
                         {HACKINFO.FRAMEPIPE[0], POLLIN, 0}};
    const std::chrono::microseconds INTERVAL{HACKINFO.DELAY};
    // Unpaced: changes have been signalled, to be put at DUE, no sooner
    // than an interval after the last frame put.
    int32_t CHANGESDUE = 0;
    CLOCK::time_point DUE = CLOCK::now();
    HACKINFO.WHOLEDUE = -1;
    for (;;) {
        HANDLEEVENTS();
        if (HACKINFO.WHOLEDUE != 0) {
            HACKINFO.WHOLEDUE = 0;
            PRESENTFRAME();
        }
        CLOCK::time_point NOW = CLOCK::now();
        if (CHANGESDUE != 0 && NOW >= DUE) {
            CHANGESDUE = 0;
            PRESENTCHANGES();
            DUE += INTERVAL;
            // After a stall or a time at rest, the next frame is one
            // interval after this one, not a burst.
            if (DUE < NOW) DUE = NOW + INTERVAL;
            NOW = CLOCK::now();
        }
        // A round trip may have brought events in that the socket no longer
        // shows: they are handled before any wait.
        if (XEventsQueued(HACKINFO.DISPLAY, QueuedAlready) > 0) continue;
        // Asleep until the next frame, an event or a stop signal: at rest,
        // for as long as it rests. A broken connection wakes it too, and
        // the X library then reports it.
        for (pollfd& WATCH : WATCHED) WATCH.revents = 0;
        WATCHED[2].events = CHANGESDUE != 0 ? 0 : POLLIN;
        const int READY = poll(WATCHED, 3, CHANGESDUE != 0 ? WAITMS(NOW, DUE) : -1);
        if (READY < 0 && errno != EINTR) FAILHACK(1, "cannot wait for the X server");
        if (READY <= 0) continue;
        if (WATCHED[1].revents != 0) LETGOOFSERVER();
        if (WATCHED[2].revents != 0) {
            char BYTE = 0;
            if (read(HACKINFO.FRAMEPIPE[0], &BYTE, 1) != 1) continue;
            if (HACKINFO.SPEED == 0) {
                CHANGESDUE = -1;
                continue;
            }
            // Paced: the frame the animation has drawn, then its turn again.
            const int32_t COUNT = LISTDIRTYRECTS(HACKINFO.FRAMEDIRTY, HACKINFO.RECTS);
            FPSFRAME(HACKINFO.FPS, NOWMICROS(), HACKINFO.STEPSDRAWN.load(std::memory_order_relaxed));
            PRESENTRECTS(HACKINFO.RECTS, COUNT);
            COUNTSHOWN();
            while (write(HACKINFO.SHOWNPIPE[1], &BYTE, 1) < 0 && errno == EINTR) {
            }
        }
    }
}
