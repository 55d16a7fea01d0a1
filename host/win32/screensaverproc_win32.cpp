#include <new>

#include "canvas.h"
#include "dirtytiles.h"
#include "errorstate.h"
#include "inputrule.h"
#include "pacedsaver.h"
#include "saverinfo.h"
#include "screensaverkit.h"

namespace {

constexpr UINT_PTR PRESENTTIMER = 1;
constexpr UINT PRESENTINTERVALMS = 17;

POINTERPOSITION ASPOSITION(POINT P) { return {P.x, P.y}; }

// The paced run's painted tiles, put 1:1 in their place alone: each run of
// tiles as a band of whole canvas rows of its own, so that the source
// rectangle starts at the band's top row whatever way up the platform
// counts it. 0 when the tiles cannot be presented so (an unpaced saver, a
// scaled preview, no memory): the caller repaints the whole window.
int32_t PRESENTPAINTEDTILES(::HWND HWND) {
    static DIRTYTILES TAKEN{};
    static DIRTYRECT* RECTS = nullptr;
    static int32_t TRIED = 0;
    uint8_t* const SHARED = PACEDTILES.load(std::memory_order_acquire);
    const auto WIDTH = static_cast<int32_t>(SAVERINFO.SCRWIDTH);
    const auto HEIGHT = static_cast<int32_t>(SAVERINFO.SCRHEIGHT);
    if (SHARED == nullptr || CANVASUNSCALED(SAVERINFO.LAYOUT, WIDTH, HEIGHT) == 0) return 0;
    // Made once: without the memory for them every paint is a whole one.
    if (TRIED == 0) {
        TRIED = -1;
        if (OPENDIRTYTILES(TAKEN, WIDTH, HEIGHT) == 0) {
            RECTS = new (std::nothrow) DIRTYRECT[static_cast<size_t>(DIRTYRECTSMAX(TAKEN))];
            if (RECTS == nullptr) CLOSEDIRTYTILES(TAKEN);
        }
    }
    if (RECTS == nullptr) return 0;
    TAKEDIRTYTILES(SHARED, TAKEN);
    const int32_t COUNT = LISTDIRTYRECTS(TAKEN, RECTS);
    if (COUNT == 0) return -1;
    const LAYOUTRECT& TARGET = SAVERINFO.LAYOUT.CANVAS;
    const auto* BLOCK = static_cast<const uint32_t*>(CANVASVIEW());
    BITMAPV4HEADER BAND = SAVERINFO.BV4HEADER;
    const ::HDC DC = GetDC(HWND);
    for (int32_t K = 0; K < COUNT; ++K) {
        const DIRTYRECT& R = RECTS[K];
        BAND.bV4Height = -R.HEIGHT;
        BAND.bV4SizeImage = static_cast<DWORD>(WIDTH) * static_cast<DWORD>(R.HEIGHT) * 4;
        StretchDIBits(DC, TARGET.LEFT + R.X, TARGET.TOP + R.Y, R.WIDTH, R.HEIGHT, R.X, 0, R.WIDTH, R.HEIGHT,
                      BLOCK + static_cast<size_t>(R.Y) * static_cast<size_t>(WIDTH),
                      reinterpret_cast<const BITMAPINFO*>(&BAND), DIB_RGB_COLORS, SRCCOPY);
    }
    ReleaseDC(HWND, DC);
    return -1;
}

}  // namespace

LRESULT CALLBACK SCREENSAVERPROC(::HWND HWND, UINT MESSAGE, ::WPARAM WPARAM, ::LPARAM LPARAM) {
    NAMELOCATION("QZ_ScreenSaverKit", "SCREENSAVERPROC");
    POINT TEMPMOUSELOCATION{0, 0};

    switch (CLASSIFYINPUT(SAVERINFO.ISPREVIEW, MESSAGE)) {
        case INPUTCLOSES:
            PostMessageA(HWND, WM_CLOSE, 0, 0);
            return 0;
        case INPUTCHECKSPOINTER:
            // The pointer's real position, not the one the message carries:
            // the platform also sends WM_MOUSEMOVE under a still pointer.
            GetCursorPos(&TEMPMOUSELOCATION);
            if (POINTERHASMOVED(ASPOSITION(TEMPMOUSELOCATION), ASPOSITION(SAVERINFO.MOUSELOCATION)) != 0) {
                PostMessageA(HWND, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        default:
            break;
    }

    switch (MESSAGE) {
        case WM_CREATE:
            GetCursorPos(&SAVERINFO.MOUSELOCATION);
            SetTimer(HWND, PRESENTTIMER, PRESENTINTERVALMS, nullptr);
            GetWindowRect(SAVERINFO.ISPREVIEW != 0 ? SAVERINFO.HWNDPARENT : GetDesktopWindow(), &SAVERINFO.BOUNDS);
            PLANSAVERWINDOW();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            SAVERINFO.ISCLOSING.store(-1);
            return 0;
        case WM_PAINT: {
            // The whole canvas, straight from its memory: scaled into the
            // preview, 1:1 on the primary screen; black over the other monitors.
            const SAVERLAYOUT& LAYOUT = SAVERINFO.LAYOUT;
            const LAYOUTRECT& TARGET = LAYOUT.CANVAS;
            SAVERINFO.HDC = BeginPaint(HWND, &SAVERINFO.PAINTSTRUCT);
            StretchDIBits(SAVERINFO.HDC, TARGET.LEFT, TARGET.TOP, TARGET.RIGHT - TARGET.LEFT,
                          TARGET.BOTTOM - TARGET.TOP, 0, 0, static_cast<int>(SAVERINFO.SCRWIDTH),
                          static_cast<int>(SAVERINFO.SCRHEIGHT), CANVASVIEW(),
                          reinterpret_cast<const BITMAPINFO*>(&SAVERINFO.BV4HEADER), DIB_RGB_COLORS, SRCCOPY);
            for (int32_t K = 0; K < LAYOUT.BLACKCOUNT; ++K) {
                const LAYOUTRECT& R = LAYOUT.BLACK[K];
                PatBlt(SAVERINFO.HDC, R.LEFT, R.TOP, R.RIGHT - R.LEFT, R.BOTTOM - R.TOP, BLACKNESS);
            }
            EndPaint(HWND, &SAVERINFO.PAINTSTRUCT);
            return 0;
        }
        case WM_TIMER:
            // The paced run's painted tiles alone where it can; the whole
            // window otherwise, as on every paint from outside.
            if (PRESENTPAINTEDTILES(HWND) == 0) {
                InvalidateRect(HWND, nullptr, FALSE);
                UpdateWindow(HWND);
            }
            return 0;
        default:
            return DefWindowProcA(HWND, MESSAGE, WPARAM, LPARAM);
    }
}
