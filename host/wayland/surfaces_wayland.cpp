#include <algorithm>
#include <cstring>
#include <string>

#include "errorstate.h"
#include "picturesize.h"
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
    // A side beyond the signed range is too large already, not negative.
    ACKNOWLEDGED(static_cast<OUTPUTRECORD*>(DATA), static_cast<int32_t>(std::min<uint32_t>(WIDTH, INT32_MAX)),
                 static_cast<int32_t>(std::min<uint32_t>(HEIGHT, INT32_MAX)));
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

// One line for an output left bare; the end where it was the last.
void REFUSEOUTPUT(OUTPUTRECORD* OUTPUT, const PICTURESIZE& SIZE) {
    const std::string TEXT = std::string("output ") + (OUTPUT->NAME[0] != '\0' ? OUTPUT->NAME : "without a name") +
                             ": a picture of " + std::to_string(SIZE.BUFFERWIDTH) + "x" +
                             std::to_string(SIZE.BUFFERHEIGHT) +
                             " pixels is too large for a shared-memory buffer; the output is left bare";
    UNCOVEROUTPUT(OUTPUT);
    OUTPUT->REFUSED = -1;
    for (const OUTPUTRECORD* OTHER : WAYLANDINFO.OUTPUTS) {
        if (OTHER != nullptr && OTHER->SURFACE != nullptr) {
            SAYWAYLAND(TEXT.c_str());
            return;
        }
    }
    FAILWAYLAND(1, TEXT.c_str());
}

int32_t CHOSEN(const OUTPUTRECORD* OUTPUT) {
    return WAYLANDINFO.OUTPUTNAME == nullptr || std::strcmp(OUTPUT->NAME, WAYLANDINFO.OUTPUTNAME) == 0 ? -1 : 0;
}

}  // namespace

void LISTENTOWMBASE() { xdg_wm_base_add_listener(WAYLANDINFO.WMBASE, &WMBASELISTENER, nullptr); }

void COVEROUTPUT(OUTPUTRECORD* OUTPUT) {
    NAMELOCATION("QZ_WaylandSaverKit", "COVEROUTPUT");
    if (OUTPUT->SURFACE != nullptr || OUTPUT->DESCRIBED == 0 || OUTPUT->REFUSED != 0 || CHOSEN(OUTPUT) == 0) return;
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
    if (WAYLANDINFO.VIEWPORTER != nullptr) {
        OUTPUT->VIEWPORT = NEEDED(wp_viewporter_get_viewport(WAYLANDINFO.VIEWPORTER, OUTPUT->SURFACE));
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
    if (OUTPUT->VIEWPORT != nullptr) wp_viewport_destroy(OUTPUT->VIEWPORT);
    if (OUTPUT->SURFACE != nullptr) wl_surface_destroy(OUTPUT->SURFACE);
    OUTPUT->FRAMECALLBACK = nullptr;
    OUTPUT->LAYER = nullptr;
    OUTPUT->TOPLEVEL = nullptr;
    OUTPUT->XDGSURFACE = nullptr;
    OUTPUT->VIEWPORT = nullptr;
    OUTPUT->SURFACE = nullptr;
    OUTPUT->CONFIGURED = 0;
    OUTPUT->SHOWN = 0;
    if (WAYLANDINFO.KEYBOARDOUTPUT == OUTPUT) HANDONKEYBOARD();
}

// The picture's size (FITPICTURESIZE) is decided before anything is made:
// an output whose picture no buffer can hold is let go with one line, and
// the others keep theirs; with none left to cover, the saver ends.
void FITPICTURE(OUTPUTRECORD* OUTPUT) {
    if (OUTPUT->CONFIGURED == 0) return;
    const PICTURESIZE SIZE = FITPICTURESIZE(OUTPUT->CONFIGUREDWIDTH, OUTPUT->CONFIGUREDHEIGHT, OUTPUT->SCALE,
                                            OUTPUT->MODEWIDTH, OUTPUT->MODEHEIGHT, OUTPUT->VIEWPORT != nullptr ? -1 : 0);
    if (SIZE.VERDICT == PICTURENONE) return;
    if (SIZE.VERDICT == PICTURETOOLARGE) {
        REFUSEOUTPUT(OUTPUT, SIZE);
        return;
    }
    OUTPUT->BUFFERSCALE = SIZE.BUFFERSCALE;
    if (WAYLANDINFO.COMPOSITORVERSION >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl_surface_set_buffer_scale(OUTPUT->SURFACE, SIZE.BUFFERSCALE);
    }
    if (OUTPUT->VIEWPORT != nullptr) {
        // No destination (-1) where the buffer's own size and scale say it.
        wp_viewport_set_destination(OUTPUT->VIEWPORT, SIZE.VIEWWIDTH > 0 ? SIZE.VIEWWIDTH : -1,
                                    SIZE.VIEWWIDTH > 0 ? SIZE.VIEWHEIGHT : -1);
    }
    MAKEPICTURE(OUTPUT, SIZE);
}
