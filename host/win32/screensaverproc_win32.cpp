/*
 * Carries the saver window from creation to its end: WM_CREATE arms the timer, each tick forces a
 * paint, and closing input leads to the quit flag. A message passes CLASSIFYINPUT first and,
 * unless it asks for closing, goes on to the second switch. Closing runs in stages: the posted
 * WM_CLOSE falls to DefWindowProcA, which destroys the window, and WM_DESTROY then ends the
 * message loop and the run cycle.
 */
#include "canvas.h"
#include "errorstate.h"
#include "inputrule.h"
#include "saverinfo.h"
#include "screensaverkit.h"

namespace {

constexpr UINT_PTR PRESENTTIMER = 1;
constexpr UINT PRESENTINTERVALMS = 17;

POINTERPOSITION ASPOSITION(POINT P) { return {P.x, P.y}; }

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
            // The baseline for POINTERHASMOVED. Left at the record's zeros, a pointer resting
            // anywhere else could count as moved.
            GetCursorPos(&SAVERINFO.MOUSELOCATION);
            SetTimer(HWND, PRESENTTIMER, PRESENTINTERVALMS, nullptr);
            GetWindowRect(SAVERINFO.ISPREVIEW != 0 ? SAVERINFO.HWNDPARENT : GetDesktopWindow(), &SAVERINFO.BOUNDS);
            PLANSAVERWINDOW();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            // The main thread may act on this before WINDOWTHREAD has left its loop; that thread
            // stores the same -1 again afterwards.
            SAVERINFO.ISCLOSING.store(-1);
            return 0;
        case WM_PAINT: {
            // The whole canvas, straight from its memory: scaled into the
            // preview, 1:1 on the primary screen; black over the other monitors.
            const SAVERLAYOUT& LAYOUT = SAVERINFO.LAYOUT;
            const LAYOUTRECT& TARGET = LAYOUT.CANVAS;
            SAVERINFO.HDC = BeginPaint(HWND, &SAVERINFO.PAINTSTRUCT);
            // With a 1280-wide monitor left of a 1920-wide primary screen, TARGET runs from 1280
            // to 3200: 1920 columns, so nothing is scaled, and the black band covers 0 to 1280.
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
            // Invalidating alone would leave WM_PAINT waiting behind other messages; UpdateWindow
            // sends it at once.
            InvalidateRect(HWND, nullptr, FALSE);
            UpdateWindow(HWND);
            return 0;
        default:
            return DefWindowProcA(HWND, MESSAGE, WPARAM, LPARAM);
    }
}
