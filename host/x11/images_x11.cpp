// The X images of velmora: the canvas shared with the server, and the frame
// that the presenter copies into when it cannot put the canvas straight.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "canvas.h"
#include "canvasrefusal.h"
#include "errorstate.h"
#include "hackinfo.h"
#include "screenhack.h"

namespace {

// An image made by MAKESHMIMAGE: the server lets go of the segment first,
// then the segment and the image go. The pixels were not the image's to free.
void DROPSHMIMAGE(XImage* IMAGE, XShmSegmentInfo& INFO) {
    XShmDetach(HACKINFO.DISPLAY, &INFO);
    XSync(HACKINFO.DISPLAY, False);
    shmdt(INFO.shmaddr);
    IMAGE->data = nullptr;
    XDestroyImage(IMAGE);
}

// The segment goes once both sides have let go of it. Once only: the
// maker and a stop may both come here.
void MARKSEGMENT(int SHMID) {
    int64_t EXPECTED = static_cast<int64_t>(SHMID) + 1;
    if (HACKINFO.UNMARKEDSEGMENT.compare_exchange_strong(EXPECTED, 0)) shmctl(SHMID, IPC_RMID, nullptr);
}

// An image whose pixels lie in a shared segment that the server has
// attached, or null. The segment is marked for removal as soon as the
// server holds it, so it goes when the process goes, however that happens;
// until then a stop or a failure marks it (MARKPENDINGSEGMENT).
XImage* MAKESHMIMAGE(int32_t WIDTH, int32_t HEIGHT, XShmSegmentInfo& INFO) {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKESHMIMAGE");
    ::Display* D = HACKINFO.DISPLAY;
    XImage* IMAGE = XShmCreateImage(D, HACKINFO.VISUAL, static_cast<unsigned>(HACKINFO.DEPTH), ZPixmap, nullptr,
                                    &INFO, static_cast<unsigned>(WIDTH), static_cast<unsigned>(HEIGHT));
    if (IMAGE == nullptr) return nullptr;
    INFO.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(IMAGE->bytes_per_line) * static_cast<size_t>(HEIGHT),
                        IPC_CREAT | 0600);
    if (INFO.shmid < 0) {
        XDestroyImage(IMAGE);
        return nullptr;
    }
    HACKINFO.UNMARKEDSEGMENT.store(static_cast<int64_t>(INFO.shmid) + 1);
    INFO.shmaddr = static_cast<char*>(shmat(INFO.shmid, nullptr, 0));
    if (INFO.shmaddr == reinterpret_cast<char*>(-1)) {
        MARKSEGMENT(INFO.shmid);
        XDestroyImage(IMAGE);
        return nullptr;
    }
    IMAGE->data = INFO.shmaddr;
    INFO.readOnly = False;
    HACKINFO.XERRORCODE = 0;
    const Bool ATTACHED = XShmAttach(D, &INFO);
    // The answer to the attach (a server elsewhere refuses it) comes back
    // only with a round trip.
    XSync(D, False);
    MARKSEGMENT(INFO.shmid);
    if (ATTACHED == False || HACKINFO.XERRORCODE != 0) {
        shmdt(INFO.shmaddr);
        IMAGE->data = nullptr;
        XDestroyImage(IMAGE);
        return nullptr;
    }
    return IMAGE;
}

XImage* MAKEPLAINIMAGE(int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKEPLAINIMAGE");
    XImage* IMAGE = XCreateImage(HACKINFO.DISPLAY, HACKINFO.VISUAL, static_cast<unsigned>(HACKINFO.DEPTH), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(WIDTH), static_cast<unsigned>(HEIGHT), 32, 0);
    if (IMAGE == nullptr) return nullptr;
    // malloc, because XDestroyImage frees the pixels with free.
    IMAGE->data = static_cast<char*>(std::malloc(static_cast<size_t>(IMAGE->bytes_per_line) * static_cast<size_t>(HEIGHT)));
    if (IMAGE->data == nullptr) {
        XDestroyImage(IMAGE);
        return nullptr;
    }
    return IMAGE;
}

}  // namespace

int32_t QUERYSHM() {
    NAMELOCATION("QZ_XScreenSaverKit", "QUERYSHM");
    // Asked by name first: the extension's own query prints a warning on
    // standard error when the server lacks it.
    int OPCODE = 0, EVENT = 0, ERROR = 0;
    if (XQueryExtension(HACKINFO.DISPLAY, "MIT-SHM", &OPCODE, &EVENT, &ERROR) == False) return 0;
    int MAJOR = 0, MINOR = 0;
    Bool PIXMAPS = False;
    return XShmQueryVersion(HACKINFO.DISPLAY, &MAJOR, &MINOR, &PIXMAPS) != False ? -1 : 0;
}

void MARKPENDINGSEGMENT() {
    const int64_t PENDING = HACKINFO.UNMARKEDSEGMENT.load();
    if (PENDING != 0) MARKSEGMENT(static_cast<int>(PENDING - 1));
}

void DROPFRAME() {
    NAMELOCATION("QZ_XScreenSaverKit", "DROPFRAME");
    HACKINFO.FRAMEWIDTH = 0;
    HACKINFO.FRAMEHEIGHT = 0;
    if (HACKINFO.FRAME == nullptr) return;
    if (HACKINFO.FRAMEINSHM != 0) {
        DROPSHMIMAGE(HACKINFO.FRAME, HACKINFO.SHMINFO);
    } else {
        XDestroyImage(HACKINFO.FRAME);
    }
    HACKINFO.FRAME = nullptr;
    HACKINFO.FRAMEINSHM = 0;
    delete[] HACKINFO.XMAP;
    delete[] HACKINFO.YMAP;
    HACKINFO.XMAP = nullptr;
    HACKINFO.YMAP = nullptr;
}

void MAKEFRAME(int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKEFRAME");
    DROPFRAME();
    // Remembered even when it fails, so a frame that cannot be had is not
    // asked for again at every tick; a new size tries again.
    HACKINFO.FRAMEWIDTH = WIDTH;
    HACKINFO.FRAMEHEIGHT = HEIGHT;
    auto* XMAP = new (std::nothrow) int32_t[static_cast<size_t>(WIDTH)];
    auto* YMAP = new (std::nothrow) int32_t[static_cast<size_t>(HEIGHT)];
    if (XMAP == nullptr || YMAP == nullptr) {
        delete[] XMAP;
        delete[] YMAP;
        return;
    }
    XImage* IMAGE = HACKINFO.HASSHM != 0 ? MAKESHMIMAGE(WIDTH, HEIGHT, HACKINFO.SHMINFO) : nullptr;
    HACKINFO.FRAMEINSHM = IMAGE != nullptr ? -1 : 0;
    if (IMAGE == nullptr) {
        // A server that refuses the segment once (it runs elsewhere)
        // refuses it again: plain images from now on.
        HACKINFO.HASSHM = 0;
        IMAGE = MAKEPLAINIMAGE(WIDTH, HEIGHT);
    }
    if (IMAGE == nullptr) {
        delete[] XMAP;
        delete[] YMAP;
        return;
    }
    FILLSCALEMAP(XMAP, WIDTH, HACKINFO.CANVASWIDTH);
    FILLSCALEMAP(YMAP, HEIGHT, HACKINFO.CANVASHEIGHT);
    HACKINFO.FRAME = IMAGE;
    HACKINFO.XMAP = XMAP;
    HACKINFO.YMAP = YMAP;
}

void MAKEHACKCANVAS() {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKEHACKCANVAS");
    const int32_t W = HACKINFO.CANVASWIDTH;
    const int32_t H = HACKINFO.CANVASHEIGHT;
    // The canvas in a segment shared with the server, when the server's
    // pixels are the canvas's words as they lie: every frame of the
    // canvas's size is then put straight from it, with no copy. A depth-32
    // visual takes the top byte as alpha, and every word the animation
    // writes is opaque.
    if (HACKINFO.HASSHM != 0 && HACKINFO.LAYOUT.ISCANVASLAYOUT != 0) {
        XImage* IMAGE = MAKESHMIMAGE(W, H, HACKINFO.CANVASSHMINFO);
        if (IMAGE != nullptr && IMAGE->bytes_per_line == W * 4) {
            if (OPENCANVASIN(W, H, IMAGE->data) != 0) REFUSECANVAS("QZ_XScreenSaverKit");
            HACKINFO.CANVASIMAGE = IMAGE;
            return;
        }
        if (IMAGE != nullptr) DROPSHMIMAGE(IMAGE, HACKINFO.CANVASSHMINFO);
    }
    if (OPENCANVAS(W, H) != 0) REFUSECANVAS("QZ_XScreenSaverKit");
}

void LETGOOFSERVER() {
    NAMELOCATION("QZ_XScreenSaverKit", "LETGOOFSERVER");
    ::Display* D = HACKINFO.DISPLAY;
    // The server lets go of the shared segments; they stay mapped here, since
    // the animation may still be drawing into the canvas, and go with the
    // process (they were marked for removal when made).
    if (HACKINFO.FRAME != nullptr && HACKINFO.FRAMEINSHM != 0) XShmDetach(D, &HACKINFO.SHMINFO);
    if (HACKINFO.CANVASIMAGE != nullptr) XShmDetach(D, &HACKINFO.CANVASSHMINFO);
    if (HACKINFO.FONT != nullptr) XFreeFont(D, HACKINFO.FONT);
    XFreeGC(D, HACKINFO.GC);
    if (HACKINFO.ISOWNWINDOW != 0) XDestroyWindow(D, HACKINFO.WINDOW);
    // The rest that the server holds for velmora goes with the connection.
    XCloseDisplay(D);
    const char BYTE = 1;
    if (write(HACKINFO.LETGONEPIPE[1], &BYTE, 1) < 0) {
        // The stopper ends the process when its wait is over all the same.
    }
    for (;;) pause();
}
