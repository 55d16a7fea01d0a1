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

// The pixel layout for the window's visual, or the end with a clear message.
void CHOOSELAYOUT() {
    NAMELOCATION("QZ_XScreenSaverKit", "CHOOSELAYOUT");
    const ::Visual* V = HACKINFO.VISUAL;
    VISUALFORMAT FORMAT{};
    FORMAT.ISTRUECOLOR = V->c_class == TrueColor ? -1 : 0;
    FORMAT.DEPTH = HACKINFO.DEPTH;
    FORMAT.BITSPERPIXEL = BITSPERPIXELOF(HACKINFO.DISPLAY, HACKINFO.DEPTH);
    FORMAT.REDMASK = static_cast<uint32_t>(V->red_mask);
    FORMAT.GREENMASK = static_cast<uint32_t>(V->green_mask);
    FORMAT.BLUEMASK = static_cast<uint32_t>(V->blue_mask);
    FORMAT.MSBFIRST = ImageByteOrder(HACKINFO.DISPLAY) == MSBFirst ? -1 : 0;
    if (CHOOSEPIXELLAYOUT(FORMAT, HACKINFO.LAYOUT) == 0) return;
    char TEXT[256];
    std::snprintf(TEXT, sizeof TEXT,
                  "cannot draw on a %s visual of depth %d with %d bits per pixel "
                  "(velmora needs TrueColor of depth 24 or 32)",
                  CLASSNAMEOF(V->c_class), HACKINFO.DEPTH, FORMAT.BITSPERPIXEL);
    FAILHACK(1, TEXT);
}

void MAKEOWNWINDOW(int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_XScreenSaverKit", "MAKEOWNWINDOW");
    ::Display* D = HACKINFO.DISPLAY;
    const int SCREEN = DefaultScreen(D);
    HACKINFO.VISUAL = DefaultVisual(D, SCREEN);
    HACKINFO.DEPTH = DefaultDepth(D, SCREEN);
    CHOOSELAYOUT();

    XSetWindowAttributes ATTRIBUTES{};
    // No background: the window is never erased, the presenter paints it all.
    ATTRIBUTES.background_pixmap = None;
    ATTRIBUTES.event_mask = KeyPressMask | StructureNotifyMask;
    HACKINFO.WINDOW = XCreateWindow(D, HACKINFO.ROOT, 0, 0, static_cast<unsigned>(WIDTH),
                                    static_cast<unsigned>(HEIGHT), 0, HACKINFO.DEPTH, InputOutput,
                                    HACKINFO.VISUAL, CWBackPixmap | CWEventMask, &ATTRIBUTES);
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
    // Its size and its end are all velmora needs to hear of; the keys and
    // the pointer belong to whoever made the window.
    XSelectInput(D, WINDOW, StructureNotifyMask);
    HACKINFO.CANVASWIDTH = ATTRIBUTES.width;
    HACKINFO.CANVASHEIGHT = ATTRIBUTES.height;
}

}  // namespace

void OPENHACKWINDOW(int32_t WHERE, uint32_t WINDOWID, const char* WINDOWFROM, int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_XScreenSaverKit", "OPENHACKWINDOW");
    HACKINFO.ROOT = DefaultRootWindow(HACKINFO.DISPLAY);
    if (WHERE == DRAWOWNWINDOW) {
        MAKEOWNWINDOW(WIDTH, HEIGHT);
    } else if (WHERE == DRAWROOT) {
        TAKEGIVENWINDOW(HACKINFO.ROOT, "-root");
    } else {
        TAKEGIVENWINDOW(static_cast<::Window>(WINDOWID), WINDOWFROM);
    }
    HACKINFO.WINDOWWIDTH = HACKINFO.CANVASWIDTH;
    HACKINFO.WINDOWHEIGHT = HACKINFO.CANVASHEIGHT;
    HACKINFO.GC = XCreateGC(HACKINFO.DISPLAY, HACKINFO.WINDOW, 0, nullptr);
}
