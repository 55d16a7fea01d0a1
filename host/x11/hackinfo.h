// HACKINFO: the whole state of the X11 host, one global record.
//
// Every field is zero from construction until the host procedure that owns
// it writes it. The main thread writes everything up to the shared canvas
// (STARTSCREENHACK) before the presenter thread starts; from then on only
// the presenter thread touches the display, the window and the frame.
// Shared while the threads run, all atomic: ISCLOSING (written once, to -1,
// by the presenter or the stopper), PRESENTERRUNNING, STEPSDRAWN (the
// animation's count, for -fps), the two presenter figures and
// UNMARKEDSEGMENT (a segment's maker or a stop marks it, once). FRAMEDIRTY
// belongs to the animation until it writes to FRAMEPIPE and to the
// presenter from then until it writes to SHOWNPIPE; the pipes order the two.
// Unpaced, the animation keeps FRAMEDIRTY and hands its tiles over through
// PASSEDTILES (PASSDIRTYTILES, TAKEDIRTYTILES: atomic), raising
// CHANGESSIGNALLED and writing one byte to FRAMEPIPE when it was not
// raised; the presenter lowers it before it takes the tiles into
// TAKENDIRTY, so no change waits unsignalled.
//
// The record has nothing for its destruction to free: the frame, its scale
// maps and the shared canvas stay to the end of the process, since the
// presenter may still be at work while another thread ends it. The frame is
// replaced or given back only by the presenter itself, when the window's
// size changes: back at the canvas's size, a canvas that goes straight
// needs none.
// The X connection closes with the process, or in LETGOOFSERVER before a
// stop signal ends it.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstdint>

#include "dirtytiles.h"
#include "fpsmeter.h"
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
    int64_t DELAY;            // microseconds from one frame to the next
    int32_t SPEED;            // steps per frame; 0: unpaced
    int32_t LINGER;           // seconds the finished picture rests
    int32_t SHOWFPS;          // -1: the rates in the bottom-left corner
    int32_t LETGOPIPE[2];     // the stopper asks the presenter to let go of the server's resources
    int32_t LETGONEPIPE[2];   // and hears that it has
    int32_t FRAMEPIPE[2];     // the animation's frame is drawn (paced run)
    int32_t SHOWNPIPE[2];     // the presenter has put it on the window
    DIRTYTILES FRAMEDIRTY;    // what the frame painted: the animation's until FRAMEPIPE, then the presenter's
    DIRTYRECT* RECTS;         // the presenter's list of them
    uint8_t* PASSEDTILES;     // unpaced: tiles painted and not yet taken, shared
    DIRTYTILES TAKENDIRTY;    // unpaced: the presenter's tiles taken from them
    int32_t WHOLEDUE;         // -1: the whole window is to be put (Expose, resize)
    int64_t STOPAFTERFRAMES;  // tests: stop the process (SIGSTOP) once this many frames are shown; 0: never
    int64_t FRAMESSHOWN;      // presenter thread
    FPSMETER FPS;
    XFontStruct* FONT;        // for -fps, or null (the server's default font)
    unsigned long WHITEPIXEL;
    unsigned long BLACKPIXEL;
    std::atomic<int64_t> STEPSDRAWN;  // written by the animation, read for -fps
    volatile int32_t XERRORCODE;   // last protocol error seen, 0 for none
    volatile int32_t WINDOWGONE;   // -1 once the server says the window is gone
    std::atomic<int32_t> ISCLOSING;
    std::atomic<int64_t> UNMARKEDSEGMENT;  // 1 + the id of a segment made and not yet marked for removal; 0: none
    std::atomic<int32_t> CHANGESSIGNALLED;  // unpaced: -1 while a byte on FRAMEPIPE tells of passed tiles
    std::atomic<int32_t> PRESENTERRUNNING;  // -1 once the presenter thread owns the connection
    std::atomic<int64_t> FRAMESPRESENTED;
    std::atomic<int64_t> PRESENTNANOS;  // time spent presenting them
};

extern HACKINFORECORD HACKINFO;
