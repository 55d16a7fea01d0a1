#include <cstring>

#include "errorstate.h"
#include "programend.h"
#include "saverwayland.h"

namespace {

void ACKNOWLEDGED(OUTPUTRECORD* OUTPUT, int32_t WIDTH, int32_t HEIGHT) {
    OUTPUT->CONFIGUREDWIDTH = WIDTH;
    OUTPUT->CONFIGUREDHEIGHT = HEIGHT;
    OUTPUT->CONFIGURED = -1;
    FITPICTURE(OUTPUT);
}

void ONLAYERCONFIGURE(void* DATA, zwlr_layer_surface_v1* LAYER, uint32_t SERIAL, uint32_t WIDTH, uint32_t HEIGHT) {
    zwlr_layer_surface_v1_ack_configure(LAYER, SERIAL);
    ACKNOWLEDGED(static_cast<OUTPUTRECORD*>(DATA), static_cast<int32_t>(WIDTH), static_cast<int32_t>(HEIGHT));
}

// The compositor let the surface go: its output is going.
void ONLAYERCLOSED(void* DATA, zwlr_layer_surface_v1*) { UNCOVEROUTPUT(static_cast<OUTPUTRECORD*>(DATA)); }

const zwlr_layer_surface_v1_listener LAYERLISTENER = {ONLAYERCONFIGURE, ONLAYERCLOSED};

void ONXDGSURFACECONFIGURE(void* DATA, xdg_surface* SURFACE, uint32_t SERIAL) {
    xdg_surface_ack_configure(SURFACE, SERIAL);
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    ACKNOWLEDGED(OUTPUT, OUTPUT->CONFIGUREDWIDTH, OUTPUT->CONFIGUREDHEIGHT);
}

const xdg_surface_listener XDGSURFACELISTENER = {ONXDGSURFACECONFIGURE};

// The toplevel's size takes effect with the xdg_surface configure that
// follows; 0 x 0 leaves it to the client: the output's mode.
void ONTOPLEVELCONFIGURE(void* DATA, xdg_toplevel*, int32_t WIDTH, int32_t HEIGHT, wl_array*) {
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    OUTPUT->CONFIGUREDWIDTH = WIDTH > 0 ? WIDTH : 0;
    OUTPUT->CONFIGUREDHEIGHT = HEIGHT > 0 ? HEIGHT : 0;
}

// A close request of the desktop's (a key binding, say) ends the saver.
void ONTOPLEVELCLOSE(void*, xdg_toplevel*) {
    if (WAYLANDINFO.WALLPAPER == 0) ENDPROGRAM(0);
}

void ONTOPLEVELBOUNDS(void*, xdg_toplevel*, int32_t, int32_t) {}
void ONTOPLEVELCAPABILITIES(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener TOPLEVELLISTENER = {ONTOPLEVELCONFIGURE, ONTOPLEVELCLOSE, ONTOPLEVELBOUNDS,
                                                ONTOPLEVELCAPABILITIES};

void ONPING(void*, xdg_wm_base* BASE, uint32_t SERIAL) { xdg_wm_base_pong(BASE, SERIAL); }

const xdg_wm_base_listener WMBASELISTENER = {ONPING};

// A request that makes an object gives null only when the library has no
// memory left, or the connection is already broken.
template <typename PROXY>
PROXY* NEEDED(PROXY* MADE) {
    if (MADE == nullptr) CONNECTIONLOST();
    return MADE;
}

// One layer surface of the saver asks for the keyboard: the compositor
// never moves the focus between the saver's own surfaces, so that any
// leave means another client took it (keyboardrule.h).
void TAKEKEYBOARD(OUTPUTRECORD* OUTPUT) {
    WAYLANDINFO.KEYBOARDOUTPUT = OUTPUT;
    zwlr_layer_surface_v1_set_keyboard_interactivity(OUTPUT->LAYER,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

// The surface that had the keyboard is gone: another output's takes it on.
void HANDONKEYBOARD() {
    WAYLANDINFO.KEYBOARDOUTPUT = nullptr;
    for (OUTPUTRECORD* OTHER : WAYLANDINFO.OUTPUTS) {
        if (OTHER == nullptr || OTHER->LAYER == nullptr) continue;
        TAKEKEYBOARD(OTHER);
        wl_surface_commit(OTHER->SURFACE);
        return;
    }
}

int32_t CHOSEN(const OUTPUTRECORD* OUTPUT) {
    return WAYLANDINFO.OUTPUTNAME == nullptr || std::strcmp(OUTPUT->NAME, WAYLANDINFO.OUTPUTNAME) == 0 ? -1 : 0;
}

}  // namespace

void LISTENTOWMBASE() { xdg_wm_base_add_listener(WAYLANDINFO.WMBASE, &WMBASELISTENER, nullptr); }

void COVEROUTPUT(OUTPUTRECORD* OUTPUT) {
    NAMELOCATION("QZ_WaylandSaverKit", "COVEROUTPUT");
    if (OUTPUT->SURFACE != nullptr || OUTPUT->DESCRIBED == 0 || CHOSEN(OUTPUT) == 0) return;
    OUTPUT->SURFACE = NEEDED(wl_compositor_create_surface(WAYLANDINFO.COMPOSITOR));
    if (WAYLANDINFO.WALLPAPER != 0) {
        // Clicks go through to the desktop.
        wl_region* NOWHERE = NEEDED(wl_compositor_create_region(WAYLANDINFO.COMPOSITOR));
        wl_surface_set_input_region(OUTPUT->SURFACE, NOWHERE);
        wl_region_destroy(NOWHERE);
    }
    if (WAYLANDINFO.LAYERSHELL != nullptr) {
        const uint32_t LAYER =
            WAYLANDINFO.WALLPAPER != 0 ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
        OUTPUT->LAYER = NEEDED(zwlr_layer_shell_v1_get_layer_surface(WAYLANDINFO.LAYERSHELL, OUTPUT->SURFACE,
                                                                     OUTPUT->OUTPUT, LAYER, "velmora"));
        zwlr_layer_surface_v1_add_listener(OUTPUT->LAYER, &LAYERLISTENER, OUTPUT);
        zwlr_layer_surface_v1_set_anchor(
            OUTPUT->LAYER, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(OUTPUT->LAYER, 0, 0);
        zwlr_layer_surface_v1_set_exclusive_zone(OUTPUT->LAYER, -1);
        if (WAYLANDINFO.WALLPAPER == 0 && WAYLANDINFO.KEYBOARDOUTPUT == nullptr) TAKEKEYBOARD(OUTPUT);
    } else {
        OUTPUT->XDGSURFACE = NEEDED(xdg_wm_base_get_xdg_surface(WAYLANDINFO.WMBASE, OUTPUT->SURFACE));
        xdg_surface_add_listener(OUTPUT->XDGSURFACE, &XDGSURFACELISTENER, OUTPUT);
        OUTPUT->TOPLEVEL = NEEDED(xdg_surface_get_toplevel(OUTPUT->XDGSURFACE));
        xdg_toplevel_add_listener(OUTPUT->TOPLEVEL, &TOPLEVELLISTENER, OUTPUT);
        xdg_toplevel_set_title(OUTPUT->TOPLEVEL, "Velmora");
        xdg_toplevel_set_app_id(OUTPUT->TOPLEVEL, "velmora");
        xdg_toplevel_set_fullscreen(OUTPUT->TOPLEVEL, OUTPUT->OUTPUT);
    }
    // The first commit, without a buffer, asks for the first configure.
    wl_surface_commit(OUTPUT->SURFACE);
}

void UNCOVEROUTPUT(OUTPUTRECORD* OUTPUT) {
    DROPPICTURE(OUTPUT);
    if (OUTPUT->FRAMECALLBACK != nullptr) wl_callback_destroy(OUTPUT->FRAMECALLBACK);
    if (OUTPUT->LAYER != nullptr) zwlr_layer_surface_v1_destroy(OUTPUT->LAYER);
    if (OUTPUT->TOPLEVEL != nullptr) xdg_toplevel_destroy(OUTPUT->TOPLEVEL);
    if (OUTPUT->XDGSURFACE != nullptr) xdg_surface_destroy(OUTPUT->XDGSURFACE);
    if (OUTPUT->SURFACE != nullptr) wl_surface_destroy(OUTPUT->SURFACE);
    OUTPUT->FRAMECALLBACK = nullptr;
    OUTPUT->LAYER = nullptr;
    OUTPUT->TOPLEVEL = nullptr;
    OUTPUT->XDGSURFACE = nullptr;
    OUTPUT->SURFACE = nullptr;
    OUTPUT->CONFIGURED = 0;
    OUTPUT->SHOWN = 0;
    if (WAYLANDINFO.KEYBOARDOUTPUT == OUTPUT) HANDONKEYBOARD();
}

// The picture has the surface's size in buffer pixels: the configured size
// times the output's scale, or the output's mode where the compositor left
// the size to the client.
void FITPICTURE(OUTPUTRECORD* OUTPUT) {
    if (OUTPUT->CONFIGURED == 0) return;
    int32_t WIDTH = OUTPUT->CONFIGUREDWIDTH * OUTPUT->SCALE;
    int32_t HEIGHT = OUTPUT->CONFIGUREDHEIGHT * OUTPUT->SCALE;
    if (OUTPUT->CONFIGUREDWIDTH == 0 || OUTPUT->CONFIGUREDHEIGHT == 0) {
        WIDTH = OUTPUT->MODEWIDTH;
        HEIGHT = OUTPUT->MODEHEIGHT;
    }
    // A size that the scale does not divide cannot be a buffer's.
    WIDTH -= WIDTH % OUTPUT->SCALE;
    HEIGHT -= HEIGHT % OUTPUT->SCALE;
    if (WIDTH <= 0 || HEIGHT <= 0) return;
    if (WAYLANDINFO.COMPOSITORVERSION >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl_surface_set_buffer_scale(OUTPUT->SURFACE, OUTPUT->SCALE);
    }
    MAKEPICTURE(OUTPUT, WIDTH, HEIGHT);
}
