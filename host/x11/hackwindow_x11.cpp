#include <X11/Xatom.h>

#include <cstdio>
#include <cstring>

#include "errorstate.h"
#include "hackinfo.h"
#include "hackoptions.h"
#include "screenhack.h"

namespace {

const char* CLASSNAMEOF(int VISUALCLASS) {
    switch (VISUALCLASS) {
        case StaticGray: return "StaticGray";
        case GrayScale: return "GrayScale";
        case StaticColor: return "StaticColor";
        case PseudoColor: return "PseudoColor";
        case TrueColor: return "TrueColor";
        case DirectColor: return "DirectColor";
        default: return "unknown";
    }
}

int32_t BITSPERPIXELOF(::Display* DISPLAY, int32_t DEPTH) {
    int COUNT = 0;
    XPixmapFormatValues* FORMATS = XListPixmapFormats(DISPLAY, &COUNT);
    int32_t BITS = 0;
    for (int K = 0; K < COUNT; ++K) {
        if (FORMATS[K].depth == DEPTH) BITS = FORMATS[K].bits_per_pixel;
    }
    if (FORMATS != nullptr) XFree(FORMATS);
    return BITS;
}

VISUALFORMAT FORMATOF(const ::Visual* V, int32_t DEPTH) {
    VISUALFORMAT FORMAT{};
    FORMAT.ISTRUECOLOR = V->c_class == TrueColor ? -1 : 0;
    FORMAT.DEPTH = DEPTH;
    FORMAT.BITSPERPIXEL = BITSPERPIXELOF(HACKINFO.DISPLAY, DEPTH);
    FORMAT.REDMASK = static_cast<uint32_t>(V->red_mask);
    FORMAT.GREENMASK = static_cast<uint32_t>(V->green_mask);
    FORMAT.BLUEMASK = static_cast<uint32_t>(V->blue_mask);
    FORMAT.MSBFIRST = ImageByteOrder(HACKINFO.DISPLAY) == MSBFirst ? -1 : 0;
    return FORMAT;
}

// The pixel layout for the window's visual, or the end with a clear message;
// and the pixel values of white and black there, for the rates of -fps.
void CHOOSELAYOUT() {
    NAMELOCATION("QZ_XScreenSaverKit", "CHOOSELAYOUT");
    const ::Visual* V = HACKINFO.VISUAL;
    const VISUALFORMAT FORMAT = FORMATOF(V, HACKINFO.DEPTH);
    if (CHOOSEPIXELLAYOUT(FORMAT, HACKINFO.LAYOUT) == 0) {
        const unsigned long COLOURS = V->red_mask | V->green_mask | V->blue_mask;
        const unsigned long ALPHA = HACKINFO.DEPTH == 32 ? (0xFFFFFFFFul & ~COLOURS) : 0;
        HACKINFO.WHITEPIXEL = COLOURS | ALPHA;
        HACKINFO.BLACKPIXEL = ALPHA;
        return;
    }
    char TEXT[256];
    std::snprintf(TEXT, sizeof TEXT,
                  "cannot draw on a %s visual of depth %d with %d bits per pixel "
                  "(velmora needs TrueColor of depth 16, 24 or 32)",
                  CLASSNAMEOF(V->c_class), HACKINFO.DEPTH, FORMAT.BITSPERPIXEL);
    FAILHACK(1, TEXT);
}

// -1 when velmora can draw on the visual of INFO.
int32_t DRAWABLE(const XVisualInfo& INFO) {
    PIXELLAYOUT LAYOUT{};
    return CHOOSEPIXELLAYOUT(FORMATOF(INFO.visual, INFO.depth), LAYOUT) == 0 ? -1 : 0;
}

// The visual that -visual names for a window of its own: the screen's
// default; for a TrueColor name the default when velmora can draw on it,
// else the screen's TrueColor visual that it can draw on, depth 24 first,
// then 32, then 16; or the visual of that id, which must be one velmora can
// draw on (exit code 2 otherwise, as for any bad option).
void CHOOSEVISUAL(int32_t KIND, uint32_t ID) {
    NAMELOCATION("QZ_XScreenSaverKit", "CHOOSEVISUAL");
    ::Display* D = HACKINFO.DISPLAY;
    const int SCREEN = DefaultScreen(D);
    HACKINFO.VISUAL = DefaultVisual(D, SCREEN);
    HACKINFO.DEPTH = DefaultDepth(D, SCREEN);
    if (KIND == VISUALDEFAULT) return;
    XVisualInfo WANTED{};
    WANTED.screen = SCREEN;
    WANTED.visualid = ID;
    int COUNT = 0;
    XVisualInfo* FOUND = XGetVisualInfo(D, VisualScreenMask | (KIND == VISUALBYID ? VisualIDMask : 0), &WANTED, &COUNT);
    char TEXT[256];
    if (KIND == VISUALBYID) {
        if (FOUND == nullptr || COUNT == 0) {
            std::snprintf(TEXT, sizeof TEXT, "-visual: no visual 0x%x on this screen", ID);
            FAILHACK(2, TEXT);
        }
        if (FOUND[0].c_class != TrueColor || DRAWABLE(FOUND[0]) == 0) {
            std::snprintf(TEXT, sizeof TEXT,
                          "-visual: cannot draw on visual 0x%x, a %s visual of depth %d (velmora needs TrueColor of "
                          "depth 16, 24 or 32)",
                          ID, CLASSNAMEOF(FOUND[0].c_class), FOUND[0].depth);
            XFree(FOUND);
            FAILHACK(2, TEXT);
        }
        HACKINFO.VISUAL = FOUND[0].visual;
        HACKINFO.DEPTH = FOUND[0].depth;
        XFree(FOUND);
        return;
    }
    const XVisualInfo* BEST = nullptr;
    int32_t BESTRANK = 0;
    for (int K = 0; K < COUNT; ++K) {
        const XVisualInfo& INFO = FOUND[K];
        if (INFO.c_class != TrueColor || DRAWABLE(INFO) == 0) continue;
        int32_t RANK = INFO.depth == 24 ? 3 : INFO.depth == 32 ? 2 : 1;
        if (INFO.visual == HACKINFO.VISUAL) RANK = 4;
        if (RANK > BESTRANK) {
            BEST = &INFO;
            BESTRANK = RANK;
        }
    }
    if (BEST == nullptr) {
        if (FOUND != nullptr) XFree(FOUND);
        FAILHACK(2, "-visual: this screen has no TrueColor visual that velmora can draw on");
    }
    HACKINFO.VISUAL = BEST->visual;
    HACKINFO.DEPTH = BEST->depth;
    XFree(FOUND);
}

void MAKEOWNWINDOW(int32_t WIDTH, int32_t HEIGHT, int32_t VISUALKIND, uint32_t VISUALID) {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKEOWNWINDOW");
    ::Display* D = HACKINFO.DISPLAY;
    CHOOSEVISUAL(VISUALKIND, VISUALID);
    CHOOSELAYOUT();

    XSetWindowAttributes ATTRIBUTES{};
    // No background: the window is never erased, the presenter paints it all.
    ATTRIBUTES.background_pixmap = None;
    ATTRIBUTES.event_mask = KeyPressMask | StructureNotifyMask | ExposureMask;
    unsigned long MASK = CWBackPixmap | CWEventMask;
    // Another visual than the default needs a colour map of its own, and a
    // border pixel of its depth.
    if (HACKINFO.VISUAL != DefaultVisual(D, DefaultScreen(D))) {
        ATTRIBUTES.colormap = XCreateColormap(D, HACKINFO.ROOT, HACKINFO.VISUAL, AllocNone);
        ATTRIBUTES.border_pixel = 0;
        MASK |= CWColormap | CWBorderPixel;
    }
    HACKINFO.WINDOW = XCreateWindow(D, HACKINFO.ROOT, 0, 0, static_cast<unsigned>(WIDTH),
                                    static_cast<unsigned>(HEIGHT), 0, HACKINFO.DEPTH, InputOutput,
                                    HACKINFO.VISUAL, MASK, &ATTRIBUTES);
    HACKINFO.ISOWNWINDOW = -1;

    XStoreName(D, HACKINFO.WINDOW, "Velmora");
    const char TITLE[] = "Velmora";
    XChangeProperty(D, HACKINFO.WINDOW, XInternAtom(D, "_NET_WM_NAME", False), XInternAtom(D, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(TITLE), std::strlen(TITLE));
    char NAME[] = "velmora";
    char CLASS[] = "Velmora";
    XClassHint CLASSHINT{NAME, CLASS};
    XSetClassHint(D, HACKINFO.WINDOW, &CLASSHINT);
    XSizeHints SIZEHINTS{};
    SIZEHINTS.flags = PSize;
    SIZEHINTS.width = WIDTH;
    SIZEHINTS.height = HEIGHT;
    XSetWMNormalHints(D, HACKINFO.WINDOW, &SIZEHINTS);
    HACKINFO.WMPROTOCOLS = XInternAtom(D, "WM_PROTOCOLS", False);
    HACKINFO.WMDELETEWINDOW = XInternAtom(D, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(D, HACKINFO.WINDOW, &HACKINFO.WMDELETEWINDOW, 1);
    XMapWindow(D, HACKINFO.WINDOW);

    HACKINFO.CANVASWIDTH = WIDTH;
    HACKINFO.CANVASHEIGHT = HEIGHT;
}

void TAKEGIVENWINDOW(::Window WINDOW, const char* WINDOWFROM) {
    NAMELOCATION("QZ_XScreenSaverKit", "TAKEGIVENWINDOW");
    ::Display* D = HACKINFO.DISPLAY;
    XWindowAttributes ATTRIBUTES{};
    char TEXT[256];
    if (XGetWindowAttributes(D, WINDOW, &ATTRIBUTES) == 0) {
        std::snprintf(TEXT, sizeof TEXT, "%s: no window 0x%lx on this display", WINDOWFROM, WINDOW);
        FAILHACK(2, TEXT);
    }
    if (ATTRIBUTES.c_class == InputOnly) {
        std::snprintf(TEXT, sizeof TEXT, "%s: window 0x%lx takes no drawing (InputOnly)", WINDOWFROM, WINDOW);
        FAILHACK(2, TEXT);
    }
    HACKINFO.WINDOW = WINDOW;
    HACKINFO.ISOWNWINDOW = 0;
    HACKINFO.VISUAL = ATTRIBUTES.visual;
    HACKINFO.DEPTH = ATTRIBUTES.depth;
    CHOOSELAYOUT();
    // Its size, what of it must be painted again, and its end are all
    // velmora needs to hear of; the keys and the pointer belong to whoever
    // made the window.
    XSelectInput(D, WINDOW, StructureNotifyMask | ExposureMask);
    HACKINFO.CANVASWIDTH = ATTRIBUTES.width;
    HACKINFO.CANVASHEIGHT = ATTRIBUTES.height;
}

}  // namespace

void OPENHACKWINDOW(int32_t WHERE, uint32_t WINDOWID, const char* WINDOWFROM, int32_t WIDTH, int32_t HEIGHT,
                    int32_t VISUALKIND, uint32_t VISUALID) {
    NAMELOCATION("QZ_XScreenSaverKit", "OPENHACKWINDOW");
    HACKINFO.ROOT = DefaultRootWindow(HACKINFO.DISPLAY);
    if (WHERE == DRAWOWNWINDOW) {
        MAKEOWNWINDOW(WIDTH, HEIGHT, VISUALKIND, VISUALID);
    } else if (WHERE == DRAWROOT) {
        TAKEGIVENWINDOW(HACKINFO.ROOT, "-root");
    } else {
        TAKEGIVENWINDOW(static_cast<::Window>(WINDOWID), WINDOWFROM);
    }
    HACKINFO.WINDOWWIDTH = HACKINFO.CANVASWIDTH;
    HACKINFO.WINDOWHEIGHT = HACKINFO.CANVASHEIGHT;
    HACKINFO.GC = XCreateGC(HACKINFO.DISPLAY, HACKINFO.WINDOW, 0, nullptr);
}
