// SAVERINFO: the whole state of the saver host, one global record.
//
// Every field is zero from construction (CLASSNAME: no text) until the host
// procedure that owns it writes it. The main thread writes ISPREVIEW,
// HWNDPARENT, FULLSCREENCLAIM, SCRWIDTH, SCRHEIGHT, BV4HEADER, HMEMDC and
// HMEMBM before the window thread starts; the window thread writes the rest. ISCLOSING is the
// one field written by one thread (once, to -1) while the other reads it.
//
// The record owns nothing but the text of CLASSNAME; its handles belong to
// the platform and are never released by the host. Destruction (during the
// orderly end, on whichever thread ends the process) releases that text -
// unless the window thread is handing it to the platform at that moment
// (see TAKECLASSNAME) or the end began with a fault (ENDINGONFAULT), in
// which cases the text is left to the end of the process.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "saverlayout.h"

struct SAVERINFORECORD {
    RECT BOUNDS;
    BITMAPV4HEADER BV4HEADER;
    char* CLASSNAME;  // owned text, or null
    int32_t ENDDIALOGPTR;  // no role: zero from construction, never read or written
    ::HINSTANCE HINSTANCE;
    ::HDC HDC;
    HBITMAP HMEMBM;
    ::HDC HMEMDC;
    ::HWND HWND;
    ::HWND HWNDPARENT;
    std::atomic<int32_t> ISCLOSING;
    HANDLE FULLSCREENCLAIM;  // full-screen mode: the named mutex that one saver of the session holds
    int32_t ISPREVIEW;
    SAVERLAYOUT LAYOUT;  // where the window goes, where each paint puts the canvas and black
    MSG MESSAGE;
    POINT MOUSELOCATION;
    ::PAINTSTRUCT PAINTSTRUCT;
    uint32_t SCRWIDTH;
    uint32_t SCRHEIGHT;
    uint32_t STYLE;
    uint32_t STYLEEX;
    double TIMER;       // no role: zero from construction, never read or written
    double TIMERDELAY;  // no role either: the presenting interval is PRESENTINTERVALMS
    RECT VIRTUALSCREEN;  // the rectangle that holds every monitor (full-screen mode)
    WNDCLASSA WINDOWCLASS;

    ~SAVERINFORECORD();
};

extern SAVERINFORECORD SAVERINFO;

// The window thread's hold on CLASSNAME while the platform reads it (class
// registration, window creation). TAKECLASSNAME gives -1 when the hold is
// taken, 0 when the end has already begun: the text may then be gone and
// the thread must leave it alone. GIVEBACKCLASSNAME ends the hold.
int32_t TAKECLASSNAME();
void GIVEBACKCLASSNAME();
