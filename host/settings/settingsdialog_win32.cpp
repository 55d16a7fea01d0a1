// velmora-settings.exe: the pace of velmora.scr, chosen in one dialog.
// It opens with the pace in force, read by the saver's own READPACE; OK
// writes what the dialog shows under HKCU\Software\Velmora (or removes
// Speed, Delay and Linger for "As fast as it can"); Cancel, Escape and the
// close box write nothing. Preview runs the saver full screen with the
// values shown, which it writes only for as long as the saver runs.
#include <windows.h>

#include <string>

#include "pacedsaver.h"
#include "settingsform.h"
#include "settingsids.h"
#include "storedvalue_win32.h"

namespace {

constexpr char PACEKEY[] = "Software\\Velmora";
constexpr char CAPTION[] = "Velmora Settings";
constexpr int FIELDIDS[FIELDCOUNT] = {IDC_SPEED, IDC_DELAY, IDC_LINGER};

void SHOWFORM(::HWND DIALOG, const PACEFORM& FORM) {
    CheckRadioButton(DIALOG, IDC_FAST, IDC_PACED, FORM.PACED != 0 ? IDC_PACED : IDC_FAST);
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) {
        SetDlgItemTextA(DIALOG, FIELDIDS[FIELD], FORM.FIELDS[FIELD].c_str());
        EnableWindow(GetDlgItem(DIALOG, FIELDIDS[FIELD]), FORM.PACED != 0 ? TRUE : FALSE);
    }
}

PACEFORM FORMSHOWN(::HWND DIALOG) {
    PACEFORM FORM{IsDlgButtonChecked(DIALOG, IDC_PACED) == BST_CHECKED ? -1 : 0, {}};
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) {
        char TEXT[64] = "";
        GetDlgItemTextA(DIALOG, FIELDIDS[FIELD], TEXT, sizeof(TEXT));
        FORM.FIELDS[FIELD] = TEXT;
    }
    return FORM;
}

// The choice shown, or FIELDNONE in BADFIELD after telling the user which
// field is wrong and putting the caret there.
FORMCHOICE CHOICESHOWN(::HWND DIALOG) {
    const FORMCHOICE CHOICE = READFORM(FORMSHOWN(DIALOG));
    if (CHOICE.BADFIELD == FIELDNONE) return CHOICE;
    const FIELDINFO& INFO = PACEFIELDS[CHOICE.BADFIELD];
    const std::string TEXT = std::string(INFO.WHAT) + " must be a whole number from 0 to " + std::to_string(INFO.LARGEST) + ".";
    MessageBoxA(DIALOG, TEXT.c_str(), CAPTION, MB_OK | MB_ICONWARNING);
    const ::HWND EDIT = GetDlgItem(DIALOG, FIELDIDS[CHOICE.BADFIELD]);
    SetFocus(EDIT);
    SendMessageA(EDIT, EM_SETSEL, 0, -1);
    return CHOICE;
}

void WRITECHOICE(const FORMCHOICE& CHOICE) {
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) {
        WRITESTORED(PACEKEY, PACEFIELDS[FIELD].VALUENAME,
                    CHOICE.PACED != 0 ? DWORDVALUE(CHOICE.VALUES[FIELD]) : STOREDVALUE{0, 0, std::string()});
    }
}

// velmora.scr beside this program (as in the downloads), else the one in
// System32 (as the installer puts it).
std::string SAVERPATH() {
    char PATH[MAX_PATH] = "";
    const DWORD LENGTH = GetModuleFileNameA(nullptr, PATH, MAX_PATH);
    if (LENGTH > 0 && LENGTH < MAX_PATH) {
        std::string BESIDE(PATH, LENGTH);
        BESIDE = BESIDE.substr(0, BESIDE.find_last_of('\\') + 1) + "velmora.scr";
        if (GetFileAttributesA(BESIDE.c_str()) != INVALID_FILE_ATTRIBUTES) return BESIDE;
    }
    const UINT SYSTEM = GetSystemDirectoryA(PATH, MAX_PATH);
    return std::string(PATH, SYSTEM < MAX_PATH ? SYSTEM : 0) + "\\velmora.scr";
}

// Starts COMMAND; the process handle, or null.
HANDLE START(const std::string& COMMAND) {
    std::string LINE = COMMAND;
    STARTUPINFOA STARTUP{};
    STARTUP.cb = sizeof(STARTUP);
    PROCESS_INFORMATION PROCESS{};
    if (!CreateProcessA(nullptr, LINE.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &STARTUP, &PROCESS)) {
        return nullptr;
    }
    CloseHandle(PROCESS.hThread);
    return PROCESS.hProcess;
}

// The saver full screen with the choice shown: the user's values are kept,
// the choice written, and the kept values put back once the saver has
// ended. The dialog waits, disabled, its messages still served.
void PREVIEW(::HWND DIALOG, const FORMCHOICE& CHOICE) {
    STOREDVALUE KEPT[FIELDCOUNT];
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) KEPT[FIELD] = READSTORED(PACEKEY, PACEFIELDS[FIELD].VALUENAME);
    WRITECHOICE(CHOICE);
    const std::string SAVER = SAVERPATH();
    const HANDLE SAVERPROCESS = START("\"" + SAVER + "\" /s");
    if (SAVERPROCESS == nullptr) {
        MessageBoxA(DIALOG, ("Velmora could not be started: " + SAVER).c_str(), CAPTION, MB_OK | MB_ICONERROR);
    } else {
        EnableWindow(DIALOG, FALSE);
        while (MsgWaitForMultipleObjects(1, &SAVERPROCESS, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
            MSG MESSAGE;
            while (PeekMessageA(&MESSAGE, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&MESSAGE);
                DispatchMessageA(&MESSAGE);
            }
        }
        CloseHandle(SAVERPROCESS);
        EnableWindow(DIALOG, TRUE);
        SetForegroundWindow(DIALOG);
    }
    for (int32_t FIELD = 0; FIELD < FIELDCOUNT; ++FIELD) WRITESTORED(PACEKEY, PACEFIELDS[FIELD].VALUENAME, KEPT[FIELD]);
}

void OPENSAVERPAGE(::HWND DIALOG) {
    char SYSTEM[MAX_PATH] = "";
    const UINT LENGTH = GetSystemDirectoryA(SYSTEM, MAX_PATH);
    const HANDLE PAGE = START("\"" + std::string(SYSTEM, LENGTH < MAX_PATH ? LENGTH : 0) + "\\control.exe\" desk.cpl,,@screensaver");
    if (PAGE == nullptr) {
        MessageBoxA(DIALOG, "The Screen Saver Settings page could not be opened.", CAPTION, MB_OK | MB_ICONERROR);
        return;
    }
    CloseHandle(PAGE);
}

INT_PTR CALLBACK SETTINGSDIALOGPROC(::HWND DIALOG, UINT MESSAGE, ::WPARAM WPARAM, ::LPARAM LPARAM) {
    static_cast<void>(LPARAM);
    if (MESSAGE == WM_INITDIALOG) {
        SHOWFORM(DIALOG, FORMOFPACE(READPACE()));
        return TRUE;
    }
    if (MESSAGE != WM_COMMAND) return FALSE;
    switch (LOWORD(WPARAM)) {
        case IDC_FAST:
        case IDC_PACED: {
            const BOOL PACED = IsDlgButtonChecked(DIALOG, IDC_PACED) == BST_CHECKED ? TRUE : FALSE;
            for (const int ID : FIELDIDS) EnableWindow(GetDlgItem(DIALOG, ID), PACED);
            return TRUE;
        }
        case IDC_PREVIEW: {
            const FORMCHOICE CHOICE = CHOICESHOWN(DIALOG);
            if (CHOICE.BADFIELD == FIELDNONE) PREVIEW(DIALOG, CHOICE);
            return TRUE;
        }
        case IDC_SAVERPAGE:
            OPENSAVERPAGE(DIALOG);
            return TRUE;
        case IDOK: {
            const FORMCHOICE CHOICE = CHOICESHOWN(DIALOG);
            if (CHOICE.BADFIELD != FIELDNONE) return TRUE;
            WRITECHOICE(CHOICE);
            EndDialog(DIALOG, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(DIALOG, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE INSTANCE, HINSTANCE, LPSTR, int) {
    DialogBoxParamA(INSTANCE, "VELMORA_SETTINGS", nullptr, SETTINGSDIALOGPROC, 0);
    return 0;
}
