// HACKINFO: the whole state of the X11 host, one global record.
//
// Every field is zero from construction until the host procedure that owns
// it writes it. The main thread writes everything up to the shared canvas
// (STARTSCREENHACK) before the presenter thread starts; from then on only
// the presenter thread touches the display, the window and the frame.
// Three fields are shared while both threads run: ISCLOSING (written once,
// to -1, by the presenter; polled by the animation) and the two presenter
// figures, all atomic.
//
// The record has nothing for its destruction to free: the frame, its scale
// maps and the shared canvas stay to the end of the process, since the
// presenter may still be at work while another thread ends it. The frame is
// replaced only by the presenter itself, when the window's size changes.
// The X connection closes with the process.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstdint>

#include "framecopy.h"

struct HACKINFORECORD {
    ::Display* DISPLAY;
    ::Window ROOT;
    ::Window WINDOW;          // the window velmora draws on
    int32_t ISOWNWINDOW;      // -1 for a window of its own, 0 for a given one
    ::Visual* VISUAL;         // the window's visual and depth
    int32_t DEPTH;
    PIXELLAYOUT LAYOUT;
    ::Atom WMPROTOCOLS;
    ::Atom WMDELETEWINDOW;
    ::GC GC;
    int32_t CANVASWIDTH;      // the canvas: the window's size at start
    int32_t CANVASHEIGHT;
    int32_t WINDOWWIDTH;      // the window's size now (presenter thread)
    int32_t WINDOWHEIGHT;
    int32_t HASSHM;           // -1 when the server offers MIT-SHM here
    XImage* CANVASIMAGE;      // the canvas itself as a shared image, or null
    XShmSegmentInfo CANVASSHMINFO;
    int32_t FRAMEINSHM;       // -1 when the current frame lies in shared memory
    XShmSegmentInfo SHMINFO;
    XImage* FRAME;            // a frame of the window's size, for scaling or copying; or null
    int32_t FRAMEWIDTH;
    int32_t FRAMEHEIGHT;
    int32_t* XMAP;            // canvas column and row of every frame pixel
    int32_t* YMAP;
    int64_t STEPS;            // -1: draw for ever; else steps before the picture holds
    int32_t STOPPIPE;         // read end of the stop signals' pipe
    volatile int32_t XERRORCODE;   // last protocol error seen, 0 for none
    volatile int32_t WINDOWGONE;   // -1 once the server says the window is gone
    std::atomic<int32_t> ISCLOSING;
    std::atomic<int64_t> FRAMESPRESENTED;
    std::atomic<int64_t> PRESENTNANOS;  // time spent presenting them
};

extern HACKINFORECORD HACKINFO;
