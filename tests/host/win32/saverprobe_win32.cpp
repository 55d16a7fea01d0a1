// saverprobe: looks at a running velmora.scr from the Windows side, for the
// end-to-end tests under Wine.
//
//   saverprobe fullscreen            waits for the one saver window and checks
//                                    class, title, position, size and styles:
//                                    it covers every monitor; the class's
//                                    style is 0x0883
//   saverprobe count                 prints how many saver windows exist
//   saverprobe monitors              prints the primary screen, the virtual
//                                    screen and every monitor
//   saverprobe desktop               prints the desktop window's handle
//   saverprobe quit                  posts WM_QUIT to the thread of the one
//                                    full-screen saver window
//   saverprobe document L T R B      shows a white window at that screen
//                                    rectangle until it is ended (at most
//                                    five minutes)
//   saverprobe dialog                waits for the about box, checks its
//                                    caption, lines and button, prints the OK
//                                    button's centre on the screen
//   saverprobe exists TITLE          exit 0 while a dialog titled TITLE exists
//   saverprobe closebox TITLE        the close box of that dialog, as a click
//                                    on it would send it
//   saverprobe messagebox            waits for "No Settings To Display"
//   saverprobe keepsopen TITLE       sends the dialog titled TITLE IDCANCEL,
//                                    then the close request, each straight
//                                    to it, and checks that it stays open
//   saverprobe command TITLE ID      posts WM_COMMAND ID to that dialog
//   saverprobe cursor                checks that no pointer shape shows:
//                                    the foreground thread's cursor is none
//   saverprobe noclass SCR ARG...    fills the session's atom table, so that
//                                    no new window class can be registered,
//                                    starts SCR ARG..., checks the one
//                                    message box "ScreenSaver Failed To
//                                    Initialize" titled "Error!", closes it,
//                                    checks exit code 0 and frees the atoms
//   saverprobe preview SCR ARG...    hosts a 200x150 preview window, starts
//                                    SCR /p HANDLE (or SCR ARG... when ARG
//                                    holds %HWND%), checks the child window,
//                                    sends it input, destroys the host and
//                                    checks the exit code
//   saverprobe previewquit SCR ARG...  the same, but the saver is ended by a
//                                    WM_QUIT posted to its window's thread
//                                    while the host stays
//   saverprobe previewhost           shows a 200x150 host window, prints
//                                    "handle N", then "child" once a saver
//                                    window is in it, and keeps the host
//                                    until it is ended (at most five minutes)
//   saverprobe run SECONDS PROGRAM ARG...  starts PROGRAM with the arguments,
//                                    waits for it up to SECONDS (then ends
//                                    it) and prints "exit code N" with the
//                                    code Windows recorded, or "exit code
//                                    timeout"
//   saverprobe runbare SECONDS PROGRAM ARG...  the same, with no standard
//                                    input, output or error handle at all
//
// Exit code 0 when every check holds, 1 otherwise, also printed as the last
// line "probe result N"; each failed check prints a line starting with
// "FAIL".
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char SAVERCLASS[] = "SCREENSAVERCLASS";
constexpr char DIALOGCLASS[] = "#32770";

int32_t FAILURES = 0;

void CHECK(bool CONDITION, const char* WHAT) {
    if (!CONDITION) {
        std::printf("FAIL %s\n", WHAT);
        ++FAILURES;
    }
}

void PUMPFOR(DWORD MS) {
    const DWORD START = GetTickCount();
    while (GetTickCount() - START < MS) {
        MSG M;
        while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&M);
            DispatchMessageA(&M);
        }
        Sleep(10);
    }
}

struct WINDOWLIST {
    const char* CLASSNAME;
    const char* TITLE;  // null: any
    std::vector<HWND> FOUND;
};

BOOL CALLBACK COLLECTWINDOW(HWND WINDOW, LPARAM DATA) {
    WINDOWLIST& LIST = *reinterpret_cast<WINDOWLIST*>(DATA);
    char CLASSNAME[64] = {};
    char TITLE[256] = {};
    GetClassNameA(WINDOW, CLASSNAME, sizeof CLASSNAME);
    GetWindowTextA(WINDOW, TITLE, sizeof TITLE);
    if (std::strcmp(CLASSNAME, LIST.CLASSNAME) == 0 && (LIST.TITLE == nullptr || std::strcmp(TITLE, LIST.TITLE) == 0)) {
        LIST.FOUND.push_back(WINDOW);
    }
    return TRUE;
}

std::vector<HWND> TOPWINDOWS(const char* CLASSNAME, const char* TITLE) {
    WINDOWLIST LIST{CLASSNAME, TITLE, {}};
    EnumWindows(COLLECTWINDOW, reinterpret_cast<LPARAM>(&LIST));
    return LIST.FOUND;
}

// Polls for a top-level window; a window is taken once it has been there
// for a moment, so that its style is the shown one.
HWND WAITFORWINDOW(const char* CLASSNAME, const char* TITLE, DWORD TIMEOUTMS) {
    const DWORD START = GetTickCount();
    while (GetTickCount() - START < TIMEOUTMS) {
        const std::vector<HWND> FOUND = TOPWINDOWS(CLASSNAME, TITLE);
        if (!FOUND.empty() && IsWindowVisible(FOUND[0])) {
            PUMPFOR(300);
            return FOUND[0];
        }
        PUMPFOR(50);
    }
    return nullptr;
}

std::string TEXTOF(HWND WINDOW) {
    char TEXT[256] = {};
    GetWindowTextA(WINDOW, TEXT, sizeof TEXT);
    return TEXT;
}

std::string CLASSOF(HWND WINDOW) {
    char TEXT[64] = {};
    GetClassNameA(WINDOW, TEXT, sizeof TEXT);
    return TEXT;
}

void PRINTRECT(const char* WHAT, RECT R) {
    std::printf("%s %ld %ld %ld %ld\n", WHAT, R.left, R.top, R.right, R.bottom);
}

bool SAMERECT(RECT A, RECT B) {
    return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

RECT PRIMARYRECT() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The virtual screen, which holds every monitor, and the primary screen.
RECT COVERRECT() {
    const LONG X = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG Y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    RECT R{X, Y, X + GetSystemMetrics(SM_CXVIRTUALSCREEN), Y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const RECT PRIMARY = PRIMARYRECT();
    UnionRect(&R, &R, &PRIMARY);
    return R;
}

int FULLSCREEN() {
    const HWND WINDOW = WAITFORWINDOW(SAVERCLASS, nullptr, 15000);
    CHECK(WINDOW != nullptr, "a saver window appears");
    if (WINDOW == nullptr) return 1;
    const std::vector<HWND> ALL = TOPWINDOWS(SAVERCLASS, nullptr);
    std::printf("windows %zu\n", ALL.size());
    CHECK(ALL.size() == 1, "exactly one saver window");
    std::printf("title %s\n", TEXTOF(WINDOW).c_str());
    CHECK(TEXTOF(WINDOW) == "SCREENSAVER", "title SCREENSAVER");
    RECT R{};
    GetWindowRect(WINDOW, &R);
    PRINTRECT("rect", R);
    const RECT SCREEN = PRIMARYRECT();
    const RECT COVER = COVERRECT();
    PRINTRECT("screen", SCREEN);
    PRINTRECT("virtual", COVER);
    const bool ONESCREEN = SAMERECT(SCREEN, COVER);
    if (ONESCREEN) {
        CHECK(SAMERECT(R, SCREEN), "the window covers the screen from (0, 0)");
    } else {
        CHECK(SAMERECT(R, COVER), "the window covers the whole virtual screen");
    }
    const LONG STYLE = GetWindowLongA(WINDOW, GWL_STYLE);
    const LONG STYLEEX = GetWindowLongA(WINDOW, GWL_EXSTYLE);
    std::printf("style 0x%08lx exstyle 0x%08lx\n", static_cast<unsigned long>(STYLE),
                static_cast<unsigned long>(STYLEEX));
    // Maximized, the window would shrink to one monitor; over the primary
    // screen alone it is maximized as it always was.
    CHECK(((STYLE & WS_MAXIMIZE) != 0) == ONESCREEN, ONESCREEN ? "maximized" : "not maximized");
    CHECK((STYLE & WS_POPUP) != 0, "pop-up");
    CHECK((STYLE & WS_VISIBLE) != 0, "visible");
    CHECK((STYLE & (WS_CHILD | WS_CAPTION | WS_THICKFRAME)) == 0, "no child, caption or frame");
    CHECK((STYLEEX & WS_EX_TOPMOST) != 0, "topmost");
    CHECK(GetParent(WINDOW) == nullptr, "no parent");
    // The class's style can be read from another process; its cursor and
    // brush cannot under Wine (see CURSOR for the pointer).
    const DWORD CLASSSTYLE = GetClassLongA(WINDOW, GCL_STYLE);
    std::printf("class style 0x%04lx\n", static_cast<unsigned long>(CLASSSTYLE));
    CHECK(CLASSSTYLE == (CS_VREDRAW | CS_HREDRAW | CS_PARENTDC | CS_SAVEBITS), "class style 0x0883");
    return FAILURES == 0 ? 0 : 1;
}

// The pointer shape of the thread that has the input: the saver's once its
// window has the focus. It set none before making its window, and a class
// cursor would be put up at every mouse message the window gets.
int CURSOR() {
    CURSORINFO INFO{};
    INFO.cbSize = sizeof INFO;
    CHECK(GetCursorInfo(&INFO) != 0, "the cursor can be read");
    std::printf("cursor %p flags 0x%lx\n", static_cast<void*>(INFO.hCursor), static_cast<unsigned long>(INFO.flags));
    CHECK(INFO.hCursor == nullptr, "no pointer shape shows");
    return FAILURES == 0 ? 0 : 1;
}

int COUNT() {
    std::printf("%zu\n", TOPWINDOWS(SAVERCLASS, nullptr).size());
    return 0;
}

BOOL CALLBACK PRINTMONITOR(HMONITOR MONITOR, HDC, LPRECT, LPARAM) {
    MONITORINFO INFO{};
    INFO.cbSize = sizeof INFO;
    GetMonitorInfoA(MONITOR, &INFO);
    PRINTRECT((INFO.dwFlags & MONITORINFOF_PRIMARY) != 0 ? "monitor primary" : "monitor other", INFO.rcMonitor);
    return TRUE;
}

int MONITORS() {
    std::printf("monitors %d\n", GetSystemMetrics(SM_CMONITORS));
    PRINTRECT("screen", PRIMARYRECT());
    PRINTRECT("virtual", COVERRECT());
    EnumDisplayMonitors(nullptr, nullptr, PRINTMONITOR, 0);
    return 0;
}

int DESKTOP() {
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetDesktopWindow())));
    return 0;
}

// WM_QUIT reaches the message loop as if something in the saver had posted
// it, without the window being destroyed.
bool POSTQUITTO(HWND WINDOW) {
    const DWORD THREAD = GetWindowThreadProcessId(WINDOW, nullptr);
    std::printf("WM_QUIT to thread %lu\n", static_cast<unsigned long>(THREAD));
    return THREAD != 0 && PostThreadMessageA(THREAD, WM_QUIT, 0, 0) != 0;
}

int QUIT() {
    const HWND WINDOW = WAITFORWINDOW(SAVERCLASS, nullptr, 15000);
    CHECK(WINDOW != nullptr, "a saver window appears");
    if (WINDOW == nullptr) return 1;
    CHECK(POSTQUITTO(WINDOW), "WM_QUIT posted to the saver's window thread");
    return FAILURES == 0 ? 0 : 1;
}

constexpr DWORD LONGESTHOLDMS = 300000;

int DOCUMENT(char** ARGV) {
    WNDCLASSA CLASS{};
    CLASS.lpfnWndProc = DefWindowProcA;
    CLASS.hInstance = GetModuleHandleA(nullptr);
    CLASS.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    CLASS.lpszClassName = "VelmoraDocument";
    RegisterClassA(&CLASS);
    const RECT R{std::atol(ARGV[0]), std::atol(ARGV[1]), std::atol(ARGV[2]), std::atol(ARGV[3])};
    const HWND DOCUMENTWINDOW = CreateWindowExA(0, CLASS.lpszClassName, "Document", WS_POPUP | WS_VISIBLE, R.left,
                                                R.top, R.right - R.left, R.bottom - R.top, nullptr, nullptr,
                                                CLASS.hInstance, nullptr);
    CHECK(DOCUMENTWINDOW != nullptr, "the document window is made");
    if (DOCUMENTWINDOW == nullptr) return 1;
    RECT PLACED{};
    GetWindowRect(DOCUMENTWINDOW, &PLACED);
    PRINTRECT("document", PLACED);
    PUMPFOR(LONGESTHOLDMS);
    return 0;
}

struct CHILDLIST {
    std::vector<HWND> FOUND;
};

BOOL CALLBACK COLLECTCHILD(HWND WINDOW, LPARAM DATA) {
    reinterpret_cast<CHILDLIST*>(DATA)->FOUND.push_back(WINDOW);
    return TRUE;
}

// A control's rectangle in the dialog's client coordinates.
RECT CLIENTRECTOF(HWND DIALOG, HWND CONTROL) {
    RECT R{};
    GetWindowRect(CONTROL, &R);
    MapWindowPoints(nullptr, DIALOG, reinterpret_cast<POINT*>(&R), 2);
    return R;
}

INT_PTR CALLBACK REFERENCEPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// MapDialogRect works only on a dialog of the calling process, so the probe
// makes its own invisible one with the about box's font, Arial 10.
HWND REFERENCEDIALOG() {
    static HWND REFERENCE = nullptr;
    if (REFERENCE != nullptr) return REFERENCE;
    alignas(4) WORD TEMPLATE[64] = {};
    DLGTEMPLATE* HEADER = reinterpret_cast<DLGTEMPLATE*>(TEMPLATE);
    HEADER->style = WS_POPUP | DS_SETFONT;
    HEADER->cx = 160;
    HEADER->cy = 62;
    WORD* AFTER = reinterpret_cast<WORD*>(HEADER + 1);
    *AFTER++ = 0;   // no menu
    *AFTER++ = 0;   // the dialog class
    *AFTER++ = 0;   // empty title
    *AFTER++ = 10;  // points
    for (const char* C = "Arial"; *C != '\0'; ++C) *AFTER++ = static_cast<WORD>(*C);
    *AFTER++ = 0;
    REFERENCE = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), HEADER, nullptr, REFERENCEPROC, 0);
    return REFERENCE;
}

RECT DIALOGUNITS(HWND, LONG X, LONG Y, LONG W, LONG H) {
    RECT R{X, Y, X + W, Y + H};
    MapDialogRect(REFERENCEDIALOG(), &R);
    return R;
}

struct EXPECTEDCONTROL {
    const char* CLASSNAME;
    const char* TEXT;
    LONG X, Y, W, H;
    int ID;
    LONG STYLE;
};

int DIALOG() {
    const HWND DIALOG = WAITFORWINDOW(DIALOGCLASS, "Velmora", 15000);
    CHECK(DIALOG != nullptr, "the about box appears");
    if (DIALOG == nullptr) return 1;
    CHECK(TOPWINDOWS(DIALOGCLASS, "Velmora").size() == 1, "one about box");
    CHECK(TOPWINDOWS(SAVERCLASS, nullptr).empty(), "no saver window");
    CHECK(GetWindow(DIALOG, GW_OWNER) == nullptr, "no owner");

    const LONG STYLE = GetWindowLongA(DIALOG, GWL_STYLE);
    std::printf("dialog style 0x%08lx\n", static_cast<unsigned long>(STYLE));
    CHECK((STYLE & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE)) == (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
          "dialog is a visible pop-up with caption and system menu");
    RECT CLIENT{};
    GetClientRect(DIALOG, &CLIENT);
    PRINTRECT("client", CLIENT);
    CHECK(SAMERECT(CLIENT, DIALOGUNITS(DIALOG, 0, 0, 160, 62)), "client area 160 x 62 dialog units");
    POINT ORIGIN{0, 0};
    ClientToScreen(DIALOG, &ORIGIN);
    const RECT PLACE = DIALOGUNITS(DIALOG, 6, 18, 0, 0);
    std::printf("client origin %ld %ld, expected %ld %ld\n", ORIGIN.x, ORIGIN.y, PLACE.left, PLACE.top);
    CHECK(ORIGIN.x == PLACE.left && ORIGIN.y == PLACE.top, "client area at (6, 18) dialog units");

    const EXPECTEDCONTROL EXPECTED[] = {
        {"Static", "Velmora", 0, 5, 160, 8, 0xFFFF, 0x50020001},
        {"Static", "Version 1.0", 0, 15, 160, 8, 0xFFFF, 0x50020001},
        {"Static", "https://velmora.app", 0, 25, 160, 8, 0xFFFF, 0x50020001},
        {"Button", "OK", 55, 40, 50, 14, IDOK, 0x50010001},
    };
    CHILDLIST CHILDREN;
    EnumChildWindows(DIALOG, COLLECTCHILD, reinterpret_cast<LPARAM>(&CHILDREN));
    std::printf("controls %zu\n", CHILDREN.FOUND.size());
    CHECK(CHILDREN.FOUND.size() == 4, "four controls");
    for (size_t K = 0; K < CHILDREN.FOUND.size() && K < 4; ++K) {
        const HWND CONTROL = CHILDREN.FOUND[K];
        const EXPECTEDCONTROL& WANT = EXPECTED[K];
        const RECT R = CLIENTRECTOF(DIALOG, CONTROL);
        const LONG CONTROLSTYLE = GetWindowLongA(CONTROL, GWL_STYLE);
        const int ID = GetDlgCtrlID(CONTROL) & 0xFFFF;
        std::printf("control %zu %s \"%s\" id %d style 0x%08lx", K, CLASSOF(CONTROL).c_str(), TEXTOF(CONTROL).c_str(),
                    ID, static_cast<unsigned long>(CONTROLSTYLE));
        PRINTRECT("", R);
        CHECK(_stricmp(CLASSOF(CONTROL).c_str(), WANT.CLASSNAME) == 0, "control class");
        CHECK(TEXTOF(CONTROL) == WANT.TEXT, "control text");
        CHECK(SAMERECT(R, DIALOGUNITS(DIALOG, WANT.X, WANT.Y, WANT.W, WANT.H)), "control position and size");
        CHECK(ID == WANT.ID, "control id");
        // The tab stop of the button may be the platform's to keep; the
        // rest of the style is the template's.
        CHECK((CONTROLSTYLE & ~WS_TABSTOP) == (WANT.STYLE & ~WS_TABSTOP), "control style");
    }
    if (!CHILDREN.FOUND.empty()) {
        RECT OK{};
        GetWindowRect(CHILDREN.FOUND.back(), &OK);
        std::printf("okcentre %ld %ld\n", (OK.left + OK.right) / 2, (OK.top + OK.bottom) / 2);
    }
    return FAILURES == 0 ? 0 : 1;
}

int EXISTS(const char* TITLE) { return TOPWINDOWS(DIALOGCLASS, TITLE).empty() ? 1 : 0; }

int CLOSEBOX(const char* TITLE) {
    const std::vector<HWND> FOUND = TOPWINDOWS(DIALOGCLASS, TITLE);
    CHECK(!FOUND.empty(), "the dialog exists");
    if (FOUND.empty()) return 1;
    PostMessageA(FOUND[0], WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Whether WINDOW is still there a second after MESSAGE reached its
// procedure: a dialog that ended would be gone within milliseconds. The
// message is sent, so the procedure has handled it when the call returns;
// a posted WM_NULL then wakes the dialog's loop, which ends the dialog at
// that point if its procedure asked for the end.
bool STAYSAFTER(HWND WINDOW, UINT MESSAGE, WPARAM WPARAM_) {
    DWORD_PTR RESULT = 0;
    SendMessageTimeoutA(WINDOW, MESSAGE, WPARAM_, 0, SMTO_ABORTIFHUNG, 10000, &RESULT);
    PostMessageA(WINDOW, WM_NULL, 0, 0);
    const DWORD START = GetTickCount();
    while (IsWindow(WINDOW) && GetTickCount() - START < 1000) PUMPFOR(20);
    return IsWindow(WINDOW) != 0;
}

int KEEPSOPEN(const char* TITLE) {
    const std::vector<HWND> FOUND = TOPWINDOWS(DIALOGCLASS, TITLE);
    CHECK(FOUND.size() == 1, "one dialog with that title");
    if (FOUND.size() != 1) return 1;
    CHECK(STAYSAFTER(FOUND[0], WM_COMMAND, IDCANCEL), "IDCANCEL leaves it open");
    CHECK(STAYSAFTER(FOUND[0], WM_CLOSE, 0), "the close request leaves it open");
    return FAILURES == 0 ? 0 : 1;
}

int POSTCOMMAND(const char* TITLE, int ID) {
    const std::vector<HWND> FOUND = TOPWINDOWS(DIALOGCLASS, TITLE);
    CHECK(FOUND.size() == 1, "one dialog with that title");
    if (FOUND.size() != 1) return 1;
    CHECK(PostMessageA(FOUND[0], WM_COMMAND, static_cast<WPARAM>(ID), 0) != 0, "the command is posted");
    return FAILURES == 0 ? 0 : 1;
}

int MESSAGEBOX() {
    const HWND BOX = WAITFORWINDOW(DIALOGCLASS, "Settings", 15000);
    CHECK(BOX != nullptr, "the message box titled Settings appears");
    if (BOX == nullptr) return 1;
    CHECK(TOPWINDOWS(DIALOGCLASS, "Velmora").empty(), "no about box");
    CHECK(TOPWINDOWS(SAVERCLASS, nullptr).empty(), "no saver window");
    CHILDLIST CHILDREN;
    EnumChildWindows(BOX, COLLECTCHILD, reinterpret_cast<LPARAM>(&CHILDREN));
    bool HASTEXT = false;
    bool HASICON = false;
    int BUTTONS = 0;
    HWND OK = nullptr;
    for (const HWND CONTROL : CHILDREN.FOUND) {
        const std::string CLASSNAME = CLASSOF(CONTROL);
        const LONG STYLE = GetWindowLongA(CONTROL, GWL_STYLE);
        if (_stricmp(CLASSNAME.c_str(), "Static") == 0 && TEXTOF(CONTROL) == "No Settings To Display") HASTEXT = true;
        if (_stricmp(CLASSNAME.c_str(), "Static") == 0 && (STYLE & SS_TYPEMASK) == SS_ICON &&
            (STYLE & WS_VISIBLE) != 0) {
            HASICON = true;
        }
        if (_stricmp(CLASSNAME.c_str(), "Button") == 0 && (STYLE & WS_VISIBLE) != 0) {
            ++BUTTONS;
            if (GetDlgCtrlID(CONTROL) == IDOK) OK = CONTROL;
            std::printf("button \"%s\" id %d\n", TEXTOF(CONTROL).c_str(), GetDlgCtrlID(CONTROL));
        }
    }
    CHECK(HASTEXT, "text No Settings To Display");
    CHECK(HASICON, "an icon");
    CHECK(BUTTONS == 1 && OK != nullptr, "a single OK button");
    return FAILURES == 0 ? 0 : 1;
}

LRESULT CALLBACK HOSTPROC(HWND WINDOW, UINT MESSAGE, WPARAM WPARAM_, LPARAM LPARAM_) {
    if (MESSAGE == WM_PAINT) {
        PAINTSTRUCT PS;
        BeginPaint(WINDOW, &PS);
        EndPaint(WINDOW, &PS);
        return 0;
    }
    return DefWindowProcA(WINDOW, MESSAGE, WPARAM_, LPARAM_);
}

bool STILLRUNNING(HANDLE PROCESS) { return WaitForSingleObject(PROCESS, 0) == WAIT_TIMEOUT; }

// Waits for the process to end while the host keeps pumping its messages;
// the exit code, or -1000 after the timeout (the process is then ended).
long WAITFOREXIT(HANDLE PROCESS, DWORD TIMEOUTMS) {
    const DWORD START = GetTickCount();
    while (STILLRUNNING(PROCESS) && GetTickCount() - START < TIMEOUTMS) PUMPFOR(50);
    if (STILLRUNNING(PROCESS)) {
        TerminateProcess(PROCESS, 99);
        WaitForSingleObject(PROCESS, 5000);
        return -1000;
    }
    DWORD CODE = 0;
    GetExitCodeProcess(PROCESS, &CODE);
    return static_cast<long>(CODE);
}

HWND MAKEPREVIEWHOST() {
    WNDCLASSA CLASS{};
    CLASS.lpfnWndProc = HOSTPROC;
    CLASS.hInstance = GetModuleHandleA(nullptr);
    CLASS.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    CLASS.lpszClassName = "VelmoraPreviewHost";
    RegisterClassA(&CLASS);
    const HWND HOST = CreateWindowExA(0, CLASS.lpszClassName, "Preview host", WS_POPUP | WS_VISIBLE, 300, 200, 200,
                                      150, nullptr, nullptr, CLASS.hInstance, nullptr);
    CHECK(HOST != nullptr, "the host window is made");
    if (HOST != nullptr) PUMPFOR(200);
    return HOST;
}

// Starts ARGV[0] with the arguments that follow, %HWND% in them replaced by
// HANDLE; the standard handles are inherited, or with BARE none at all.
bool STARTPROGRAM(int ARGC, char** ARGV, const std::string& HANDLE, PROCESS_INFORMATION& INFO, bool BARE = false) {
    std::string COMMAND = std::string("\"") + ARGV[0] + "\"";
    for (int K = 1; K < ARGC; ++K) {
        std::string ARGUMENT = ARGV[K];
        const size_t AT = ARGUMENT.find("%HWND%");
        if (AT != std::string::npos) ARGUMENT.replace(AT, 6, HANDLE);
        COMMAND += " " + ARGUMENT;
    }
    std::printf("command %s\n", COMMAND.c_str());
    STARTUPINFOA START{};
    START.cb = sizeof START;
    if (BARE) {
        START.dwFlags = STARTF_USESTDHANDLES;
        START.hStdInput = START.hStdOutput = START.hStdError = nullptr;
    }
    std::vector<char> LINE(COMMAND.begin(), COMMAND.end());
    LINE.push_back('\0');
    return CreateProcessA(nullptr, LINE.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &START, &INFO) != 0;
}

// The exit code as Windows records it. The exit status of the Wine process
// can differ: wineserver kills a process with SIGKILL when its Unix side
// has not gone a second after the Windows process ended, as happens on a
// busy machine.
int RUN(int SECONDS, int ARGC, char** ARGV, bool BARE) {
    PROCESS_INFORMATION INFO{};
    if (!STARTPROGRAM(ARGC, ARGV, "", INFO, BARE)) {
        std::printf("exit code none: the program did not start\n");
        return 1;
    }
    const long CODE = WAITFOREXIT(INFO.hProcess, static_cast<DWORD>(SECONDS) * 1000u);
    if (CODE == -1000) {
        std::printf("exit code timeout\n");
    } else {
        std::printf("exit code %ld\n", CODE);
    }
    return 0;
}

// The host lives in this process and is killed with it; the test starts the
// saver with the printed handle and ends this process once "child" shows.
int PREVIEWHOST() {
    const HWND HOST = MAKEPREVIEWHOST();
    if (HOST == nullptr) return 1;
    std::printf("handle %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(HOST)));
    const DWORD START = GetTickCount();
    HWND CHILD = nullptr;
    while (CHILD == nullptr && GetTickCount() - START < LONGESTHOLDMS) {
        PUMPFOR(50);
        CHILD = FindWindowExA(HOST, nullptr, SAVERCLASS, nullptr);
    }
    if (CHILD != nullptr) std::printf("child\n");
    PUMPFOR(LONGESTHOLDMS);
    return 1;
}

constexpr int ENDBYDESTROY = 0;
constexpr int ENDBYQUIT = 1;

int PREVIEW(int ARGC, char** ARGV, int ENDING) {
    const HWND HOST = MAKEPREVIEWHOST();
    if (HOST == nullptr) return 1;
    RECT HOSTRECT{};
    GetWindowRect(HOST, &HOSTRECT);
    PRINTRECT("host", HOSTRECT);

    const std::string HANDLE = std::to_string(reinterpret_cast<uintptr_t>(HOST));
    PROCESS_INFORMATION INFO{};
    if (!STARTPROGRAM(ARGC, ARGV, HANDLE, INFO)) {
        CHECK(false, "the saver starts");
        return 1;
    }

    // The saver's CreateWindowExA of its child waits on this thread.
    HWND CHILD = nullptr;
    const DWORD WAITSTART = GetTickCount();
    while (CHILD == nullptr && STILLRUNNING(INFO.hProcess) && GetTickCount() - WAITSTART < 15000) {
        PUMPFOR(50);
        CHILD = FindWindowExA(HOST, nullptr, SAVERCLASS, nullptr);
    }
    CHECK(CHILD != nullptr, "a saver child window appears in the host");
    if (CHILD != nullptr) {
        PUMPFOR(300);
        RECT R{};
        GetWindowRect(CHILD, &R);
        PRINTRECT("child", R);
        CHECK(SAMERECT(R, HOSTRECT), "the child is 200 x 150 at the host's top-left corner");
        const LONG STYLE = GetWindowLongA(CHILD, GWL_STYLE);
        std::printf("child style 0x%08lx title %s\n", static_cast<unsigned long>(STYLE), TEXTOF(CHILD).c_str());
        CHECK((STYLE & WS_CHILD) != 0 && (STYLE & WS_POPUP) == 0, "a child window");
        CHECK(TEXTOF(CHILD) == "SCREENSAVER", "title SCREENSAVER");
        CHECK(GetParent(CHILD) == HOST, "its parent is the host");
        CHECK(TOPWINDOWS(SAVERCLASS, nullptr).empty(), "no full-screen window");

        // Input of every kind that would end the full-screen saver.
        const UINT PRESSES[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        for (const UINT MESSAGE : PRESSES) {
            PostMessageA(CHILD, MESSAGE, MESSAGE == WM_SYSKEYDOWN ? VK_MENU : 'A', MAKELPARAM(10, 10));
            PUMPFOR(100);
        }
        SetCursorPos(HOSTRECT.left + 20, HOSTRECT.top + 20);
        PUMPFOR(100);
        SetCursorPos(HOSTRECT.left + 60, HOSTRECT.top + 50);
        PostMessageA(CHILD, WM_MOUSEMOVE, 0, MAKELPARAM(60, 50));
        PUMPFOR(1500);
        CHECK(STILLRUNNING(INFO.hProcess), "input does not end the preview");
        CHECK(IsWindow(CHILD) != 0, "the child is still there after the input");
    }

    if (ENDING == ENDBYQUIT) {
        CHECK(CHILD != nullptr && POSTQUITTO(CHILD), "WM_QUIT posted to the saver's window thread");
    } else {
        DestroyWindow(HOST);
    }
    const long CODE = WAITFOREXIT(INFO.hProcess, 20000);
    std::printf("exit code %ld\n", CODE);
    CHECK(CODE == 0, ENDING == ENDBYQUIT ? "WM_QUIT in its message loop ends the saver with exit code 0"
                                         : "destroying the host ends the saver with exit code 0");
    if (ENDING == ENDBYQUIT) CHECK(IsWindow(HOST) != 0, "the host is still there");
    return FAILURES == 0 ? 0 : 1;
}

// Every new window class needs a new atom for its name. With the session's
// atom table full, RegisterClassA fails in any process; the atoms are
// freed again before the probe ends (global atoms outlive their process).
int NOCLASS(int ARGC, char** ARGV) {
    std::vector<ATOM> TAKEN;
    for (int32_t K = 0; K < 0x10000; ++K) {
        char NAME[32];
        std::snprintf(NAME, sizeof NAME, "velmora-probe-atom-%d", K);
        const ATOM GOT = GlobalAddAtomA(NAME);
        if (GOT == 0) break;
        TAKEN.push_back(GOT);
    }
    std::printf("atoms taken %zu\n", TAKEN.size());
    PROCESS_INFORMATION INFO{};
    const bool STARTED = STARTPROGRAM(ARGC, ARGV, "", INFO);
    CHECK(STARTED, "the saver starts");
    if (STARTED) {
        const HWND BOX = WAITFORWINDOW(DIALOGCLASS, "Error!", 15000);
        CHECK(BOX != nullptr, "the message box titled Error! appears");
        if (BOX != nullptr) {
            CHECK(TOPWINDOWS(DIALOGCLASS, "Error!").size() == 1, "one such box");
            CHECK(TOPWINDOWS(SAVERCLASS, nullptr).empty(), "no saver window");
            CHILDLIST CHILDREN;
            EnumChildWindows(BOX, COLLECTCHILD, reinterpret_cast<LPARAM>(&CHILDREN));
            bool HASTEXT = false;
            for (const HWND CONTROL : CHILDREN.FOUND) {
                if (TEXTOF(CONTROL) == "ScreenSaver Failed To Initialize") HASTEXT = true;
            }
            CHECK(HASTEXT, "text ScreenSaver Failed To Initialize");
            PostMessageA(BOX, WM_COMMAND, IDOK, 0);
        }
        const long CODE = WAITFOREXIT(INFO.hProcess, 20000);
        std::printf("exit code %ld\n", CODE);
        CHECK(CODE == 0, "the saver ends with exit code 0 once the box is closed");
    }
    for (const ATOM GOT : TAKEN) GlobalDeleteAtom(GOT);
    return FAILURES == 0 ? 0 : 1;
}

int DISPATCH(int argc, char** argv) {
    const std::string COMMAND = argc > 1 ? argv[1] : "";
    if (COMMAND == "fullscreen") return FULLSCREEN();
    if (COMMAND == "count") return COUNT();
    if (COMMAND == "dialog") return DIALOG();
    if (COMMAND == "exists" && argc > 2) return EXISTS(argv[2]);
    if (COMMAND == "closebox" && argc > 2) return CLOSEBOX(argv[2]);
    if (COMMAND == "messagebox") return MESSAGEBOX();
    if (COMMAND == "keepsopen" && argc > 2) return KEEPSOPEN(argv[2]);
    if (COMMAND == "command" && argc > 3) return POSTCOMMAND(argv[2], std::atoi(argv[3]));
    if (COMMAND == "cursor") return CURSOR();
    if (COMMAND == "noclass" && argc > 2) return NOCLASS(argc - 2, argv + 2);
    if (COMMAND == "preview" && argc > 3) return PREVIEW(argc - 2, argv + 2, ENDBYDESTROY);
    if (COMMAND == "previewquit" && argc > 3) return PREVIEW(argc - 2, argv + 2, ENDBYQUIT);
    if (COMMAND == "previewhost") return PREVIEWHOST();
    if (COMMAND == "run" && argc > 3) return RUN(std::atoi(argv[2]), argc - 3, argv + 3, false);
    if (COMMAND == "runbare" && argc > 3) return RUN(std::atoi(argv[2]), argc - 3, argv + 3, true);
    if (COMMAND == "monitors") return MONITORS();
    if (COMMAND == "desktop") return DESKTOP();
    if (COMMAND == "quit") return QUIT();
    if (COMMAND == "document" && argc > 5) return DOCUMENT(argv + 2);
    std::printf(
        "usage: saverprobe fullscreen|count|monitors|desktop|quit|document L T R B|dialog|exists TITLE|closebox "
        "TITLE|messagebox|keepsopen TITLE|command TITLE ID|cursor|noclass SCR ARG...|preview SCR ARG...|previewquit SCR ARG...|previewhost|run SECONDS PROGRAM ARG...|runbare SECONDS PROGRAM ARG...\n");
    return 2;
}

}  // namespace

// The result is printed too, as the last line: the Wine process's own exit
// status is not to be trusted on a busy machine (see RUN).
int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    const int RESULT = DISPATCH(argc, argv);
    std::printf("probe result %d\n", RESULT);
    return RESULT;
}
