#include <cstring>
#include <new>

#include "errorstate.h"
#include "programend.h"
#include "saverinfo.h"
#include "screensaverkit.h"
#include "windowwatch.h"

namespace {

constexpr char SAVERCLASSNAME[] = "SCREENSAVERCLASS";

// Window styles by mode: a topmost pop-up over the whole primary screen, or
// a plain child filling the preview host.
constexpr uint32_t FULLSCREENSTYLE = WS_POPUP | WS_VISIBLE | WS_MAXIMIZE;
constexpr uint32_t FULLSCREENSTYLEEX = WS_EX_TOPMOST;
constexpr uint32_t PREVIEWSTYLE = WS_CHILD;
constexpr uint32_t PREVIEWSTYLEEX = 0;

// How often the thread looks whether its window and the preview host are
// still there, whatever else arrives.
constexpr UINT WATCHINTERVALMS = 250;

int32_t ASFLAG(BOOL VALUE) { return VALUE != 0 ? -1 : 0; }

PREVIEWPARENTFACTS READPREVIEWPARENT(::HWND PARENT) {
    const ::HWND DESKTOP = GetDesktopWindow();
    PREVIEWPARENTFACTS FACTS{};
    FACTS.ISWINDOW = ASFLAG(IsWindow(PARENT));
    FACTS.ISDESKTOP = PARENT == DESKTOP ? -1 : 0;
    // A message-only window's tree hangs from the message root, not from
    // the desktop.
    FACTS.UNDERDESKTOP = GetAncestor(GetAncestor(PARENT, GA_ROOT), GA_PARENT) == DESKTOP ? -1 : 0;
    return FACTS;
}

}  // namespace

void WINDOWTHREAD(void* USERDATA) {
    NAMELOCATION("QZ_ScreenSaverKit", "WINDOWTHREAD");
    static_cast<void>(USERDATA);
    SAVERINFO.HINSTANCE = GetModuleHandleA(nullptr);

    // The end has begun on the main thread: the class name may be gone, and
    // the process goes with it in a moment.
    if (TAKECLASSNAME() == 0) return;
    // Without memory for the name the registration below fails and says so.
    SAVERINFO.CLASSNAME = new (std::nothrow) char[sizeof SAVERCLASSNAME];
    if (SAVERINFO.CLASSNAME != nullptr) std::memcpy(SAVERINFO.CLASSNAME, SAVERCLASSNAME, sizeof SAVERCLASSNAME);

    WNDCLASSA& CLASS = SAVERINFO.WINDOWCLASS;
    CLASS.style = CS_VREDRAW | CS_HREDRAW | CS_PARENTDC | CS_SAVEBITS;
    CLASS.lpfnWndProc = SCREENSAVERPROC;
    CLASS.cbClsExtra = 0;
    CLASS.cbWndExtra = 0;
    CLASS.hInstance = SAVERINFO.HINSTANCE;
    CLASS.hIcon = nullptr;
    CLASS.hCursor = nullptr;        // no pointer shape over the saver
    CLASS.hbrBackground = nullptr;  // the window never erases its background
    CLASS.lpszMenuName = nullptr;
    CLASS.lpszClassName = SAVERINFO.CLASSNAME;
    if (RegisterClassA(&SAVERINFO.WINDOWCLASS) == 0) {
        GIVEBACKCLASSNAME();
        MessageBoxA(nullptr, "ScreenSaver Failed To Initialize", "Error!", MB_ICONERROR);
        ENDPROGRAM(0);
    }

    if (SAVERINFO.ISPREVIEW != 0) {
        // A preview that could never be seen ends here, as one whose parent
        // handle is no window at all.
        if (PREVIEWPARENTUSABLE(READPREVIEWPARENT(SAVERINFO.HWNDPARENT)) == 0) {
            GIVEBACKCLASSNAME();
            ENDPROGRAM(0);
        }
        SAVERINFO.STYLE = PREVIEWSTYLE;
        SAVERINFO.STYLEEX = PREVIEWSTYLEEX;
        GetWindowRect(SAVERINFO.HWNDPARENT, &SAVERINFO.BOUNDS);
    } else {
        SAVERINFO.STYLE = FULLSCREENSTYLE;
        SAVERINFO.STYLEEX = FULLSCREENSTYLEEX;
        GetWindowRect(GetDesktopWindow(), &SAVERINFO.BOUNDS);
        const int X = GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        SAVERINFO.VIRTUALSCREEN = RECT{X, Y, X + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                       Y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        SetCursor(nullptr);
    }

    // One window over every monitor. Maximized, the platform would keep it
    // to one monitor; over the primary screen alone it is maximized as ever.
    PLANSAVERWINDOW();
    const LAYOUTRECT PLACE = SAVERINFO.LAYOUT.WINDOW;
    if (SAVERINFO.LAYOUT.MAXIMIZED == 0) SAVERINFO.STYLE &= ~static_cast<uint32_t>(WS_MAXIMIZE);
    SAVERINFO.HWND = CreateWindowExA(SAVERINFO.STYLEEX, SAVERINFO.CLASSNAME, "SCREENSAVER", SAVERINFO.STYLE,
                                     PLACE.LEFT, PLACE.TOP, PLACE.RIGHT - PLACE.LEFT, PLACE.BOTTOM - PLACE.TOP,
                                     SAVERINFO.HWNDPARENT, nullptr, SAVERINFO.HINSTANCE, nullptr);
    GIVEBACKCLASSNAME();
    // Without a window (a preview without a usable parent) nothing could
    // ever close the saver, so it ends here.
    if (SAVERINFO.HWND == nullptr) ENDPROGRAM(0);

    ShowWindow(SAVERINFO.HWND, SW_SHOW);
    UpdateWindow(SAVERINFO.HWND);
    // A thread timer: its ticks come even when the window is gone with its
    // own timer.
    SetTimer(nullptr, 0, WATCHINTERVALMS, nullptr);
    while (MESSAGELOOPGOESON(GetMessageA(&SAVERINFO.MESSAGE, nullptr, 0, 0)) != 0) {
        const int32_t ACTION = CHOOSEWATCHACTION(SAVERINFO.ISPREVIEW, ASFLAG(IsWindow(SAVERINFO.HWND)),
                                                 ASFLAG(IsWindow(SAVERINFO.HWNDPARENT)));
        if (ACTION == WATCHLEAVE) break;
        if (ACTION == WATCHDESTROY) {
            DestroyWindow(SAVERINFO.HWND);
            continue;
        }
        TranslateMessage(&SAVERINFO.MESSAGE);
        DispatchMessageA(&SAVERINFO.MESSAGE);
    }
    // However the loop ended (WM_QUIT from WM_DESTROY or from elsewhere, a
    // failed GetMessageA, a window gone unannounced), the run cycle must
    // end the process.
    SAVERINFO.ISCLOSING.store(-1);
}

void PLANSAVERWINDOW() {
    NAMELOCATION("QZ_ScreenSaverKit", "PLANSAVERWINDOW");
    const RECT& B = SAVERINFO.BOUNDS;
    const RECT& V = SAVERINFO.VIRTUALSCREEN;
    SAVERINFO.LAYOUT = PLANSAVERLAYOUT(SAVERINFO.ISPREVIEW, LAYOUTRECT{B.left, B.top, B.right, B.bottom},
                                       LAYOUTRECT{V.left, V.top, V.right, V.bottom});
}
