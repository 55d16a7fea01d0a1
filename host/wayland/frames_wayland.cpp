#include <algorithm>
#include <cstring>
#include <new>

#include "canvasrefusal.h"
#include "clockseed.h"
#include "errorstate.h"
#include "fpstext.h"
#include "saverwayland.h"

namespace {

// A flat-out frame draws until the next frame's deadline, or this long
// where there is no delay between frames.
constexpr int64_t UNPACEDFRAMEMICROS = 16000;

void ONFRAMEDONE(void* DATA, wl_callback* CALLBACK, uint32_t) {
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    wl_callback_destroy(CALLBACK);
    OUTPUT->FRAMECALLBACK = nullptr;
}

const wl_callback_listener FRAMELISTENER = {ONFRAMEDONE};

// The output's picture becomes the one drawn on: its canvas and its
// generator's state; and back.
void PUTPICTURE(OUTPUTRECORD* OUTPUT) {
    CANVAS = OUTPUT->CANVAS;
    PUTRANDOMSTATE(OUTPUT->RANDOM);
}

void TAKEPICTURE(OUTPUTRECORD* OUTPUT) {
    OUTPUT->CANVAS = CANVAS;
    TAKERANDOMSTATE(OUTPUT->RANDOM);
    CANVAS = CANVASSTATE{};
}

int32_t DRAWINGOUTPUTS() {
    int32_t COUNT = 0;
    for (const OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT != nullptr && OUTPUT->WIDTH > 0 && OUTPUT->RUN.PHASE == PACEDRAWING) ++COUNT;
    }
    return std::max(COUNT, 1);
}

void COPYRECT(SHMBUFFER& BUFFER, const CANVASSTATE& FROM, const DIRTYRECT& RECT) {
    for (int32_t Y = RECT.Y; Y < RECT.Y + RECT.HEIGHT; ++Y) {
        const size_t AT = static_cast<size_t>(Y) * static_cast<size_t>(FROM.WIDTH) + static_cast<size_t>(RECT.X);
        std::memcpy(BUFFER.PIXELS + AT, FROM.BLOCK + AT, static_cast<size_t>(RECT.WIDTH) * 4);
    }
}

void DAMAGE(wl_surface* SURFACE, const DIRTYRECT& RECT, int32_t SCALE) {
    if (WAYLANDINFO.COMPOSITORVERSION >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl_surface_damage_buffer(SURFACE, RECT.X, RECT.Y, RECT.WIDTH, RECT.HEIGHT);
    } else {
        wl_surface_damage(SURFACE, RECT.X / SCALE, RECT.Y / SCALE, (RECT.WIDTH + SCALE - 1) / SCALE + 1,
                          (RECT.HEIGHT + SCALE - 1) / SCALE + 1);
    }
}

// What the frames painted since the last present goes onto the surface:
// each buffer learns which tiles it now lacks; the free one gets its own
// lacking tiles from the canvas, and only this frame's are damaged. A frame
// that painted nothing sends nothing.
void PRESENT(OUTPUTRECORD* OUTPUT, SHMBUFFER& BUFFER, int64_t NOW) {
    for (SHMBUFFER& EACH : OUTPUT->BUFFERS) MERGEDIRTYTILES(EACH.LACKS, OUTPUT->FRAME);
    const int32_t DAMAGED = LISTDIRTYRECTS(OUTPUT->FRAME, OUTPUT->RECTS);
    int32_t FPSCHANGED = 0;
    if (WAYLANDINFO.SHOWFPS != 0) FPSCHANGED = FPSFRAME(OUTPUT->FPS, NOW, OUTPUT->RUN.STEPSDONE);
    if (DAMAGED == 0 && FPSCHANGED == 0) return;

    for (int32_t K = 0; K < DAMAGED; ++K) DAMAGE(OUTPUT->SURFACE, OUTPUT->RECTS[K], OUTPUT->SCALE);
    const int32_t COPIED = LISTDIRTYRECTS(BUFFER.LACKS, OUTPUT->RECTS);
    for (int32_t K = 0; K < COPIED; ++K) COPYRECT(BUFFER, OUTPUT->CANVAS, OUTPUT->RECTS[K]);
    if (WAYLANDINFO.SHOWFPS != 0) {
        const char* const LINES[2] = {OUTPUT->FPS.TEXT[0], OUTPUT->FPS.TEXT[1]};
        DRAWFPSTEXT(BUFFER.PIXELS, OUTPUT->WIDTH, OUTPUT->HEIGHT, OUTPUT->WIDTH, LINES);
        const DIRTYRECT BOX = FPSTEXTBOX(OUTPUT->WIDTH, OUTPUT->HEIGHT);
        DAMAGE(OUTPUT->SURFACE, BOX, OUTPUT->SCALE);
        // The other buffers hold an older text there.
        for (SHMBUFFER& EACH : OUTPUT->BUFFERS) {
            if (&EACH != &BUFFER) MARKROWS(EACH.LACKS, BOX.Y, BOX.Y + BOX.HEIGHT - 1);
        }
    }
    wl_surface_attach(OUTPUT->SURFACE, BUFFER.BUFFER, 0, 0);
    OUTPUT->FRAMECALLBACK = wl_surface_frame(OUTPUT->SURFACE);
    if (OUTPUT->FRAMECALLBACK == nullptr) CONNECTIONLOST();
    wl_callback_add_listener(OUTPUT->FRAMECALLBACK, &FRAMELISTENER, OUTPUT);
    wl_surface_commit(OUTPUT->SURFACE);
    BUFFER.BUSY = -1;
    // The surface shows from its first buffer on: where the keyboard's
    // enter does not come with it, a locker has the keyboard.
    if (OUTPUT->SHOWN == 0) {
        OUTPUT->SHOWN = -1;
        ASKKEYBOARD(0);
    }
}

}  // namespace

void MAKEPICTURE(OUTPUTRECORD* OUTPUT, int32_t WIDTH, int32_t HEIGHT) {
    NAMELOCATION("QZ_WaylandSaverKit", "MAKEPICTURE");
    if (OUTPUT->WIDTH == WIDTH && OUTPUT->HEIGHT == HEIGHT) return;
    DROPPICTURE(OUTPUT);
    if (OPENCANVAS(WIDTH, HEIGHT) != 0) REFUSECANVAS("QZ_WaylandSaverKit");
    OUTPUT->WIDTH = WIDTH;
    OUTPUT->HEIGHT = HEIGHT;
    // Every output's picture has a seed of its own, unless -seed gives one
    // for all.
    SEEDRANDOM(WAYLANDINFO.HASSEED != 0 ? WAYLANDINFO.SEED : PROCESSCLOCKSEED());
    TAKEPICTURE(OUTPUT);
    OUTPUT->STATE = new (std::nothrow) RUNSTATE();
    if (OUTPUT->STATE == nullptr || OPENDIRTYTILES(OUTPUT->FRAME, WIDTH, HEIGHT) != 0) {
        FAILWAYLAND(1, "no memory for an output's picture");
    }
    OUTPUT->RECTS = new (std::nothrow) DIRTYRECT[static_cast<size_t>(DIRTYRECTSMAX(OUTPUT->FRAME))];
    if (OUTPUT->RECTS == nullptr) FAILWAYLAND(1, "no memory for an output's picture");
    if (MAKEBUFFERS(OUTPUT) != 0) FAILWAYLAND(1, "no shared memory for an output's buffers");
    OUTPUT->RUN = PACEDRUNFOR(WAYLANDINFO.SPEED, WAYLANDINFO.STEPS);
    OUTPUT->FPS = FPSMETER{};
    OUTPUT->DUE = PACECLOCKMICROS();
}

void DROPPICTURE(OUTPUTRECORD* OUTPUT) {
    if (OUTPUT->WIDTH == 0) return;
    CANVAS = OUTPUT->CANVAS;
    CLOSECANVAS();
    OUTPUT->CANVAS = CANVASSTATE{};
    delete OUTPUT->STATE;
    OUTPUT->STATE = nullptr;
    CLOSEDIRTYTILES(OUTPUT->FRAME);
    delete[] OUTPUT->RECTS;
    OUTPUT->RECTS = nullptr;
    DROPBUFFERS(OUTPUT);
    OUTPUT->WIDTH = 0;
    OUTPUT->HEIGHT = 0;
}

// -1 when the output's next frame waits only for its deadline: it has a
// picture that still changes, its last frame is shown and a buffer is free.
int32_t FRAMEREADY(const OUTPUTRECORD* OUTPUT) {
    if (OUTPUT->WIDTH == 0 || OUTPUT->FRAMECALLBACK != nullptr || OUTPUT->RUN.PHASE == PACEHOLDING) return 0;
    for (const SHMBUFFER& BUFFER : OUTPUT->BUFFERS) {
        if (BUFFER.BUSY == 0) return -1;
    }
    return 0;
}

void DRAWOUTPUTFRAME(OUTPUTRECORD* OUTPUT, int64_t NOW) {
    NAMELOCATION("QZ_WaylandSaverKit", "DRAWOUTPUTFRAME");
    SHMBUFFER* BUFFER = FREEBUFFER(OUTPUT);
    PUTPICTURE(OUTPUT);
    if (WAYLANDINFO.SPEED != 0) {
        RUNFRAME(*OUTPUT->STATE, OUTPUT->RUN, &OUTPUT->FRAME);
    } else {
        // Flat out: chunk after chunk until the next deadline, the time
        // shared between the outputs that draw; the rest and the white pass
        // are a frame each.
        const int64_t UNTIL = NOW + std::max<int64_t>(WAYLANDINFO.DELAY, UNPACEDFRAMEMICROS) / DRAWINGOUTPUTS();
        do {
            RUNFRAME(*OUTPUT->STATE, OUTPUT->RUN, &OUTPUT->FRAME);
        } while (OUTPUT->RUN.PHASE == PACEDRAWING && PACECLOCKMICROS() < UNTIL);
    }
    TAKEPICTURE(OUTPUT);
    PRESENT(OUTPUT, *BUFFER, NOW);
    // Flat out, the next frame follows as soon as this one is shown.
    const int64_t DELAY = WAYLANDINFO.SPEED != 0 ? WAYLANDINFO.DELAY : 0;
    OUTPUT->DUE = NEXTFRAMEDUE(OUTPUT->DUE, PACECLOCKMICROS(), FRAMEINTERVAL(OUTPUT->RUN, DELAY, WAYLANDINFO.LINGER));
}
