#include "errorstate.h"
#include "saverinfo.h"
#include "screensaverkit.h"

namespace {

constexpr char ABOUTTEMPLATE[] = "QZ_SCRNSAVER_ABOUT";

}  // namespace

void STARTCONFIGDIALOG() {
    NAMELOCATION("QZ_ScreenSaverKit", "STARTCONFIGDIALOG");
    // HINSTANCE is still null here: the platform looks in the program's own
    // executable. HWNDPARENT is null too, so the box has no owner.
    if (FindResourceA(SAVERINFO.HINSTANCE, ABOUTTEMPLATE, RT_DIALOG) != nullptr) {
        DialogBoxParamA(SAVERINFO.HINSTANCE, ABOUTTEMPLATE, SAVERINFO.HWNDPARENT, ABOUTDIALOGPROC, 0);
    } else {
        MessageBoxA(nullptr, "No Settings To Display", "Settings", MB_ICONINFORMATION);
    }
}

// Only IDOK ends the box (OK or Enter); Escape and the close box send
// IDCANCEL, which leaves it open. WM_INITDIALOG is not handled either.
INT_PTR CALLBACK ABOUTDIALOGPROC(::HWND HWNDDLG, UINT MESSAGE, ::WPARAM WPARAM, ::LPARAM LPARAM) {
    NAMELOCATION("QZ_ScreenSaverKit", "ABOUTDIALOGPROC");
    static_cast<void>(LPARAM);
    if (MESSAGE == WM_COMMAND && LOWORD(WPARAM) == IDOK) {
        EndDialog(HWNDDLG, static_cast<INT_PTR>(WPARAM));
        return -1;
    }
    return 0;
}
