// The saver host, module QZ_ScreenSaverKit: the procedures that bind the
// animation to the platform's screen-saver conventions.
//
// STARTSCREENSAVER (main thread, once): chooses the mode from the command
// line. A settings request shows the about box and ends the process with
// exit code 0. A full-screen request while another full-screen saver of the
// session runs ends at once with exit code 0. Otherwise it makes the canvas
// with the desktop snapshot (SETUPSCREENMODE), starts WINDOWTHREAD and
// returns.
//
// WINDOWTHREAD owns the saver window: it registers the class, creates the
// full-screen or preview window, and runs the message loop until the window
// is gone. SCREENSAVERPROC presents the canvas every 17 ms (in the paced
// run only the tiles its frames painted, where the canvas lies 1:1), closes the
// window on full-screen input and raises SAVERINFO.ISCLOSING when the window
// is destroyed. PLANSAVERWINDOW (window thread) sets SAVERINFO.LAYOUT from
// BOUNDS and VIRTUALSCREEN: in full-screen mode one window over every
// monitor, the canvas 1:1 on the primary screen and the rest black.
//
// STARTCONFIGDIALOG shows the about box QZ_SCRNSAVER_ABOUT (or, without the
// template, the message "No Settings To Display"); ABOUTDIALOGPROC ends it
// on IDOK only.
#pragma once
#include <windows.h>

void STARTSCREENSAVER();
void SETUPSCREENMODE();
void WINDOWTHREAD(void* USERDATA);
LRESULT CALLBACK SCREENSAVERPROC(::HWND HWND, UINT MESSAGE, ::WPARAM WPARAM, ::LPARAM LPARAM);
void PLANSAVERWINDOW();
void STARTCONFIGDIALOG();
INT_PTR CALLBACK ABOUTDIALOGPROC(::HWND HWNDDLG, UINT MESSAGE, ::WPARAM WPARAM, ::LPARAM LPARAM);
