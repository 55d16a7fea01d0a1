// settingsprobe: drives velmora-settings.exe by its controls, from another
// process, for its test under Wine.
//
//   settingsprobe EXE STEP...
//
// starts EXE, waits for its dialog and prints what it opened with:
//   open MODE SPEED DELAY LINGER FIELDS
// (MODE fast or paced, FIELDS enabled or disabled), then takes the steps:
//   fast, paced        a click on that choice
//   speed=TEXT         the field's text (also delay=, linger=)
//   ok                 OK, as a click; then either the program ends, or its
//                      refusal's message box shows: "refused TEXT" is
//                      printed and the box closed with its OK
//   cancel             Cancel, as a click
//   escape             the Escape key, in the dialog's message queue
//   preview            Preview, as a click; then waits for the saver's
//                      full-screen window, prints the pace in the registry
//                      while it runs, "preview SPEED DELAY LINGER" (each a
//                      decimal DWORD or "-"), and ends the saver with
//                      WM_QUIT to its thread
// and at the end waits for EXE to end and prints "exit CODE". Exit code 0
// when every step could be taken, 1 otherwise (with a line saying why).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "settingsids.h"

namespace {

constexpr char CAPTION[] = "Velmora Settings";
constexpr DWORD WAITMS = 60000;

struct FOUND {
    DWORD PROCESSID;
    ::HWND EXCEPT;
    ::HWND WINDOW;
};

BOOL CALLBACK FINDDIALOG(::HWND WINDOW, ::LPARAM PARAM) {
    FOUND& SEARCH = *reinterpret_cast<FOUND*>(PARAM);
    DWORD OWNER = 0;
    GetWindowThreadProcessId(WINDOW, &OWNER);
    char TITLE[64] = "";
    GetWindowTextA(WINDOW, TITLE, sizeof(TITLE));
    if (OWNER != SEARCH.PROCESSID || WINDOW == SEARCH.EXCEPT || std::strcmp(TITLE, CAPTION) != 0 ||
        !IsWindowVisible(WINDOW))
        return TRUE;
    SEARCH.WINDOW = WINDOW;
    return FALSE;
}

// A visible top-level window of the process titled "Velmora Settings",
// other than EXCEPT; null when none.
::HWND DIALOGOF(DWORD PROCESSID, ::HWND EXCEPT) {
    FOUND SEARCH{PROCESSID, EXCEPT, nullptr};
    EnumWindows(FINDDIALOG, reinterpret_cast<::LPARAM>(&SEARCH));
    return SEARCH.WINDOW;
}

std::string TEXTOF(::HWND WINDOW) {
    char TEXT[256] = "";
    SendMessageTimeoutA(WINDOW, WM_GETTEXT, sizeof(TEXT), reinterpret_cast<::LPARAM>(TEXT), SMTO_ABORTIFHUNG, 10000, nullptr);
    return TEXT;
}

// The text of a message box: its one static control with text.
std::string BOXTEXT(::HWND BOX) {
    for (::HWND CHILD = GetWindow(BOX, GW_CHILD); CHILD != nullptr; CHILD = GetWindow(CHILD, GW_HWNDNEXT)) {
        char CLASS[32] = "";
        GetClassNameA(CHILD, CLASS, sizeof(CLASS));
        if (lstrcmpiA(CLASS, "Static") == 0 && !TEXTOF(CHILD).empty()) return TEXTOF(CHILD);
    }
    return "";
}

// Clicks the button ID: posted, so that a message box it opens does not
// hold the probe.
void CLICK(::HWND DIALOG, int ID) {
    PostMessageA(DIALOG, WM_COMMAND, MAKEWPARAM(ID, BN_CLICKED), reinterpret_cast<::LPARAM>(GetDlgItem(DIALOG, ID)));
}

int32_t RADIO(::HWND DIALOG, int ID) {
    const LRESULT STATE = SendMessageA(GetDlgItem(DIALOG, ID), BM_GETCHECK, 0, 0);
    return STATE == BST_CHECKED ? -1 : 0;
}

// The pace value NAME as a decimal DWORD, or "-".
std::string PACEVALUEOF(const char* NAME) {
    DWORD VALUE = 0;
    DWORD SIZE = sizeof(VALUE);
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Velmora", NAME, RRF_RT_REG_DWORD, nullptr, &VALUE, &SIZE) != ERROR_SUCCESS)
        return "-";
    return std::to_string(VALUE);
}

}  // namespace

int main(int ARGC, char** ARGV) {
    if (ARGC < 2) {
        std::fprintf(stderr, "usage: settingsprobe EXE STEP...\n");
        return 2;
    }
    std::string LINE = std::string("\"") + ARGV[1] + "\"";
    STARTUPINFOA STARTUP{};
    STARTUP.cb = sizeof(STARTUP);
    PROCESS_INFORMATION PROCESS{};
    if (!CreateProcessA(nullptr, LINE.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &STARTUP, &PROCESS)) {
        std::printf("could not start %s\n", ARGV[1]);
        return 1;
    }
    WaitForInputIdle(PROCESS.hProcess, WAITMS);
    ::HWND DIALOG = nullptr;
    for (DWORD WAITED = 0; DIALOG == nullptr && WAITED < WAITMS; WAITED += 50) {
        DIALOG = DIALOGOF(PROCESS.dwProcessId, nullptr);
        if (DIALOG == nullptr) Sleep(50);
    }
    if (DIALOG == nullptr) {
        std::printf("no dialog titled %s\n", CAPTION);
        TerminateProcess(PROCESS.hProcess, 1);
        return 1;
    }
    std::printf("open %s %s %s %s %s\n", RADIO(DIALOG, IDC_PACED) != 0 ? "paced" : (RADIO(DIALOG, IDC_FAST) != 0 ? "fast" : "none"),
                TEXTOF(GetDlgItem(DIALOG, IDC_SPEED)).c_str(), TEXTOF(GetDlgItem(DIALOG, IDC_DELAY)).c_str(),
                TEXTOF(GetDlgItem(DIALOG, IDC_LINGER)).c_str(),
                IsWindowEnabled(GetDlgItem(DIALOG, IDC_SPEED)) ? "enabled" : "disabled");
    int32_t FAILED = 0;
    for (int K = 2; K < ARGC && FAILED == 0; ++K) {
        const std::string STEP = ARGV[K];
        const size_t EQUALS = STEP.find('=');
        if (STEP == "fast" || STEP == "paced") {
            // A click as the mouse makes it: the button checks itself and
            // tells the dialog.
            SendMessageA(GetDlgItem(DIALOG, STEP == "fast" ? IDC_FAST : IDC_PACED), BM_CLICK, 0, 0);
        } else if (EQUALS != std::string::npos) {
            const std::string FIELD = STEP.substr(0, EQUALS);
            const int ID = FIELD == "speed" ? IDC_SPEED : FIELD == "delay" ? IDC_DELAY : IDC_LINGER;
            SendMessageA(GetDlgItem(DIALOG, ID), WM_SETTEXT, 0, reinterpret_cast<::LPARAM>(STEP.c_str() + EQUALS + 1));
        } else if (STEP == "ok") {
            CLICK(DIALOG, IDOK);
            ::HWND BOX = nullptr;
            for (DWORD WAITED = 0; BOX == nullptr && WAITED < WAITMS; WAITED += 50) {
                if (WaitForSingleObject(PROCESS.hProcess, 50) == WAIT_OBJECT_0) break;
                BOX = DIALOGOF(PROCESS.dwProcessId, DIALOG);
            }
            if (BOX != nullptr) {
                std::printf("refused %s\n", BOXTEXT(BOX).c_str());
                PostMessageA(BOX, WM_COMMAND, IDOK, 0);
                for (DWORD WAITED = 0; DIALOGOF(PROCESS.dwProcessId, DIALOG) != nullptr && WAITED < WAITMS; WAITED += 50) Sleep(50);
            }
        } else if (STEP == "cancel") {
            CLICK(DIALOG, IDCANCEL);
        } else if (STEP == "escape") {
            const ::HWND TARGET = GetDlgItem(DIALOG, IDOK);
            PostMessageA(TARGET, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageA(TARGET, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        } else if (STEP == "preview") {
            CLICK(DIALOG, IDC_PREVIEW);
            ::HWND SAVER = nullptr;
            for (DWORD WAITED = 0; SAVER == nullptr && WAITED < WAITMS; WAITED += 50) {
                SAVER = FindWindowA("SCREENSAVERCLASS", nullptr);
                if (SAVER == nullptr) Sleep(50);
            }
            if (SAVER == nullptr) {
                std::printf("no saver window after Preview\n");
                FAILED = -1;
            } else {
                std::printf("preview %s %s %s\n", PACEVALUEOF("Speed").c_str(), PACEVALUEOF("Delay").c_str(),
                            PACEVALUEOF("Linger").c_str());
                PostThreadMessageA(GetWindowThreadProcessId(SAVER, nullptr), WM_QUIT, 0, 0);
                // The dialog is enabled again once the saver has ended.
                for (DWORD WAITED = 0; !IsWindowEnabled(DIALOG) || WAITED == 0; WAITED += 50) {
                    if (WAITED >= WAITMS) {
                        std::printf("the dialog stays disabled after the preview\n");
                        FAILED = -1;
                        break;
                    }
                    Sleep(50);
                }
            }
        } else {
            std::printf("unknown step %s\n", STEP.c_str());
            FAILED = -1;
        }
    }
    std::fflush(stdout);
    if (WaitForSingleObject(PROCESS.hProcess, WAITMS) != WAIT_OBJECT_0) {
        std::printf("still running\n");
        TerminateProcess(PROCESS.hProcess, 1);
        return 1;
    }
    DWORD CODE = 0;
    GetExitCodeProcess(PROCESS.hProcess, &CODE);
    std::printf("exit %lu\n", static_cast<unsigned long>(CODE));
    return FAILED != 0 ? 1 : 0;
}
