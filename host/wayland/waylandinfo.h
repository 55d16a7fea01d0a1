// WAYLANDINFO: the whole state of the Wayland host, one global record, and
// OUTPUTRECORD, one for each output it covers.
//
// One thread does everything: it reads the compositor's events, draws each
// output's picture in turn and presents it. Each output has a picture of
// its own: its canvas, its generator's state and its run, which the frame
// puts in place (CANVAS, PUTRANDOMSTATE) before it draws and takes back
// after. Every field is zero until the procedure that owns it writes it.
#pragma once
#include <wayland-client.h>

#include <cstdint>

#include "canvas.h"
#include "dirtytiles.h"
#include "fpsmeter.h"
#include "inputrule.h"
#include "keyboardrule.h"
#include "pacedrun.h"
#include "random.h"
#include "runcycle.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// Two buffers: the compositor reads one while the next frame goes into the
// other.
constexpr int32_t BUFFERCOUNT = 2;
constexpr int32_t LARGESTOUTPUTCOUNT = 32;
constexpr int32_t OUTPUTNAMESIZE = 64;

struct SHMBUFFER {
    wl_buffer* BUFFER;
    uint32_t* PIXELS;    // the mapping, WIDTH x HEIGHT words, rows WIDTH words apart
    size_t BYTES;
    int32_t BUSY;        // -1 from its commit until the compositor releases it
    DIRTYTILES LACKS;    // the tiles whose pixels it lacks of the canvas
};

struct OUTPUTRECORD {
    uint32_t GLOBALNAME;      // the registry's name of the wl_output
    wl_output* OUTPUT;
    zxdg_output_v1* XDGOUTPUT;
    char NAME[OUTPUTNAMESIZE];  // the compositor's name (HEADLESS-1, DP-2), or empty
    int32_t SCALE;            // buffer pixels per surface pixel
    int32_t MODEWIDTH;        // its current mode, in pixels
    int32_t MODEHEIGHT;
    int32_t DESCRIBED;        // -1 once the output's first done came
    wl_surface* SURFACE;      // the output's surface, or null
    zwlr_layer_surface_v1* LAYER;
    xdg_surface* XDGSURFACE;
    xdg_toplevel* TOPLEVEL;
    int32_t CONFIGUREDWIDTH;  // the last configure's size, in surface pixels (0: the compositor's choice)
    int32_t CONFIGUREDHEIGHT;
    int32_t CONFIGURED;       // -1 once a configure was acknowledged
    int32_t SHOWN;            // -1 once a buffer was committed to the surface
    int32_t WIDTH;            // the picture, in pixels; 0 while there is none
    int32_t HEIGHT;
    CANVASSTATE CANVAS;
    RANDOMSTATE RANDOM;
    RUNSTATE* STATE;
    PACEDRUN RUN;
    DIRTYTILES FRAME;         // what the frames drawn since the last present painted
    DIRTYRECT* RECTS;         // room for DIRTYRECTSMAX(FRAME)
    SHMBUFFER BUFFERS[BUFFERCOUNT];
    wl_callback* FRAMECALLBACK;  // the last present's frame callback, until it comes
    int64_t DUE;              // deadline of the next frame, microseconds of the steady clock
    FPSMETER FPS;
};

struct WAYLANDINFORECORD {
    wl_display* DISPLAY;
    wl_registry* REGISTRY;
    wl_compositor* COMPOSITOR;
    uint32_t COMPOSITORVERSION;
    wl_shm* SHM;
    zwlr_layer_shell_v1* LAYERSHELL;
    xdg_wm_base* WMBASE;
    zxdg_output_manager_v1* OUTPUTMANAGER;
    wl_seat* SEAT;
    wl_keyboard* KEYBOARD;
    wl_pointer* POINTER;
    POINTERTRACK TRACK;
    KEYBOARDHOLD HOLD;
    OUTPUTRECORD* KEYBOARDOUTPUT;  // the saver's one surface that asks for the keyboard
    OUTPUTRECORD* OUTPUTS[LARGESTOUTPUTCOUNT];
    int32_t STARTED;          // -1 once the first outputs are known
    // The options.
    int32_t WALLPAPER;
    const char* OUTPUTNAME;   // null: every output
    int32_t HASSEED;
    double SEED;
    int64_t STEPS;
    int64_t DELAY;
    int32_t SPEED;
    int32_t LINGER;
    int32_t SHOWFPS;
};

extern WAYLANDINFORECORD WAYLANDINFO;
