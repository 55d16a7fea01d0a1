/*
 * Keeps WAYLANDINFO in step with the globals the compositor announces: ONGLOBAL binds the
 * interfaces it knows and gives each wl_output an OUTPUTRECORD in a free slot of OUTPUTS. That
 * record is the data of the output's listeners, which collect mode, scale and name until the done
 * event hands it to DESCRIBED; once STARTED is set, the output is covered there or its picture
 * fitted again. ONGLOBALREMOVE takes the record out through DROPOUTPUT. WAYLANDINFO.DISPLAY must
 * be set before LISTENTOREGISTRY, and the handlers run only when the display's events are
 * dispatched.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "errorstate.h"
#include "saverwayland.h"

namespace {

// Binding above the offered version is a protocol error, and binding above the wanted one could
// bring events the listeners have no handler for: offered 3, wanted 4 gives 3.
uint32_t UPTO(uint32_t OFFERED, uint32_t WANTED) { return std::min(OFFERED, WANTED); }

// A bound global, or the end: null means the library has no memory left or
// the connection is broken.
void* BIND(wl_registry* REGISTRY, uint32_t NAME, const wl_interface* INTERFACE, uint32_t VERSION) {
    void* BOUND = wl_registry_bind(REGISTRY, NAME, INTERFACE, VERSION);
    if (BOUND == nullptr) CONNECTIONLOST();
    return BOUND;
}

// Covers an output once it has described itself (and, with xdg-output,
// named itself), when it is the one chosen.
void DESCRIBED(OUTPUTRECORD* OUTPUT) {
    OUTPUT->DESCRIBED = -1;
    // Before STARTED is set the output is only marked as described; no surface is made from here.
    if (WAYLANDINFO.STARTED == 0) return;
    if (OUTPUT->SURFACE == nullptr) {
        COVEROUTPUT(OUTPUT);
    } else {
        FITPICTURE(OUTPUT);  // its scale may have changed
    }
}

void ONGEOMETRY(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {}

void ONMODE(void* DATA, wl_output*, uint32_t FLAGS, int32_t WIDTH, int32_t HEIGHT, int32_t) {
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    // An output may also list modes it is not using; only the current one may size the picture.
    if ((FLAGS & WL_OUTPUT_MODE_CURRENT) == 0) return;
    // Only a real change clears REFUSED; the same mode sent again leaves it standing, as does an
    // unchanged scale in ONSCALE.
    if (WIDTH != OUTPUT->MODEWIDTH || HEIGHT != OUTPUT->MODEHEIGHT) OUTPUT->REFUSED = 0;
    OUTPUT->MODEWIDTH = WIDTH;
    OUTPUT->MODEHEIGHT = HEIGHT;
}

// Done closes a group of changes, so a new mode and a new scale are fitted together, not one by
// one.
void ONOUTPUTDONE(void* DATA, wl_output*) { DESCRIBED(static_cast<OUTPUTRECORD*>(DATA)); }

void ONSCALE(void* DATA, wl_output*, int32_t FACTOR) {
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    // A zero or negative factor counts as 1, so SCALE stays positive.
    const int32_t SCALE = FACTOR > 0 ? FACTOR : 1;
    if (SCALE != OUTPUT->SCALE) OUTPUT->REFUSED = 0;
    OUTPUT->SCALE = SCALE;
}

void SETNAME(OUTPUTRECORD* OUTPUT, const char* NAME) {
    std::strncpy(OUTPUT->NAME, NAME, OUTPUTNAMESIZE - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set here;
    // longer names are cut.
    OUTPUT->NAME[OUTPUTNAMESIZE - 1] = '\0';
}

void ONOUTPUTNAME(void* DATA, wl_output*, const char* NAME) { SETNAME(static_cast<OUTPUTRECORD*>(DATA), NAME); }

void ONOUTPUTDESCRIPTION(void*, wl_output*, const char*) {}

const wl_output_listener OUTPUTLISTENER = {ONGEOMETRY, ONMODE, ONOUTPUTDONE, ONSCALE, ONOUTPUTNAME,
                                           ONOUTPUTDESCRIPTION};

void ONLOGICALPOSITION(void*, zxdg_output_v1*, int32_t, int32_t) {}
void ONLOGICALSIZE(void*, zxdg_output_v1*, int32_t, int32_t) {}
void ONXDGDONE(void*, zxdg_output_v1*) {}
// The name may come after the output's done: the output chosen by name is
// covered then.
void ONXDGNAME(void* DATA, zxdg_output_v1*, const char* NAME) {
    auto* OUTPUT = static_cast<OUTPUTRECORD*>(DATA);
    SETNAME(OUTPUT, NAME);
    // Where done has not come yet, DESCRIBED covers the output later; one that already has a
    // surface is left alone.
    if (OUTPUT->DESCRIBED != 0 && WAYLANDINFO.STARTED != 0 && OUTPUT->SURFACE == nullptr) COVEROUTPUT(OUTPUT);
}
void ONXDGDESCRIPTION(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener XDGOUTPUTLISTENER = {ONLOGICALPOSITION, ONLOGICALSIZE, ONXDGDONE, ONXDGNAME,
                                                   ONXDGDESCRIPTION};

void ASKXDGOUTPUT(OUTPUTRECORD* OUTPUT) {
    // Called both for a new output and for a new manager, since either may be announced first; the
    // second test keeps an output from getting two xdg-outputs.
    if (WAYLANDINFO.OUTPUTMANAGER == nullptr || OUTPUT->XDGOUTPUT != nullptr) return;
    OUTPUT->XDGOUTPUT = zxdg_output_manager_v1_get_xdg_output(WAYLANDINFO.OUTPUTMANAGER, OUTPUT->OUTPUT);
    if (OUTPUT->XDGOUTPUT == nullptr) CONNECTIONLOST();
    zxdg_output_v1_add_listener(OUTPUT->XDGOUTPUT, &XDGOUTPUTLISTENER, OUTPUT);
}

void ADDOUTPUT(uint32_t NAME, uint32_t VERSION) {
    int32_t FREE = -1;
    for (int32_t K = 0; K < LARGESTOUTPUTCOUNT; ++K) {
        if (WAYLANDINFO.OUTPUTS[K] == nullptr) {
            FREE = K;
            break;
        }
    }
    if (FREE < 0) return;  // more outputs than any desktop has: the rest stay uncovered
    auto* OUTPUT = new (std::nothrow) OUTPUTRECORD();
    if (OUTPUT == nullptr) FAILWAYLAND(1, "no memory for another output");
    OUTPUT->GLOBALNAME = NAME;
    // Holds until a scale event comes.
    OUTPUT->SCALE = 1;
    OUTPUT->BUFFERSCALE = 1;
    OUTPUT->OUTPUT = static_cast<wl_output*>(
        BIND(WAYLANDINFO.REGISTRY, NAME, &wl_output_interface, UPTO(VERSION, 4)));
    // The listener keeps this pointer, so the record must stay at its address until the proxy is
    // destroyed.
    wl_output_add_listener(OUTPUT->OUTPUT, &OUTPUTLISTENER, OUTPUT);
    ASKXDGOUTPUT(OUTPUT);
    WAYLANDINFO.OUTPUTS[FREE] = OUTPUT;
}

void ONGLOBAL(void*, wl_registry* REGISTRY, uint32_t NAME, const char* INTERFACE, uint32_t VERSION) {
    if (std::strcmp(INTERFACE, wl_compositor_interface.name) == 0) {
        WAYLANDINFO.COMPOSITORVERSION = UPTO(VERSION, 4);
        WAYLANDINFO.COMPOSITOR = static_cast<wl_compositor*>(
            BIND(REGISTRY, NAME, &wl_compositor_interface, WAYLANDINFO.COMPOSITORVERSION));
    } else if (std::strcmp(INTERFACE, wl_shm_interface.name) == 0) {
        WAYLANDINFO.SHM = static_cast<wl_shm*>(BIND(REGISTRY, NAME, &wl_shm_interface, 1));
    } else if (std::strcmp(INTERFACE, zwlr_layer_shell_v1_interface.name) == 0) {
        WAYLANDINFO.LAYERSHELL = static_cast<zwlr_layer_shell_v1*>(
            BIND(REGISTRY, NAME, &zwlr_layer_shell_v1_interface, UPTO(VERSION, 4)));
    } else if (std::strcmp(INTERFACE, xdg_wm_base_interface.name) == 0) {
        WAYLANDINFO.WMBASE =
            static_cast<xdg_wm_base*>(BIND(REGISTRY, NAME, &xdg_wm_base_interface, 1));
    } else if (std::strcmp(INTERFACE, zxdg_output_manager_v1_interface.name) == 0) {
        WAYLANDINFO.OUTPUTMANAGER = static_cast<zxdg_output_manager_v1*>(
            BIND(REGISTRY, NAME, &zxdg_output_manager_v1_interface, UPTO(VERSION, 3)));
        // Outputs announced before the manager had nothing to ask when they were added, so they
        // are asked for now.
        for (OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
            if (OUTPUT != nullptr) ASKXDGOUTPUT(OUTPUT);
        }
    } else if (std::strcmp(INTERFACE, wp_viewporter_interface.name) == 0) {
        WAYLANDINFO.VIEWPORTER = static_cast<wp_viewporter*>(BIND(REGISTRY, NAME, &wp_viewporter_interface, 1));
    } else if (std::strcmp(INTERFACE, wl_output_interface.name) == 0) {
        ADDOUTPUT(NAME, VERSION);
    } else if (std::strcmp(INTERFACE, wl_seat_interface.name) == 0) {
        // A wallpaper takes no input; a saver listens to the first seat.
        if (WAYLANDINFO.WALLPAPER != 0 || WAYLANDINFO.SEAT != nullptr) return;
        // Version 5 brings the pointer's frame and axis source, stop and discrete events, which
        // the seat's pointer listener has handlers for.
        WAYLANDINFO.SEAT = static_cast<wl_seat*>(BIND(REGISTRY, NAME, &wl_seat_interface, UPTO(VERSION, 5)));
        LISTENTOSEAT(WAYLANDINFO.SEAT);
    }
}

void ONGLOBALREMOVE(void*, wl_registry*, uint32_t NAME) {
    // Taken by reference so that the slot itself can be emptied: DROPOUTPUT deletes the record,
    // and a pointer left here would dangle for every later walk over OUTPUTS. The name of a global
    // that is no output matches no record.
    for (OUTPUTRECORD*& OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT != nullptr && OUTPUT->GLOBALNAME == NAME) {
            DROPOUTPUT(OUTPUT);
            OUTPUT = nullptr;
        }
    }
}

const wl_registry_listener REGISTRYLISTENER = {ONGLOBAL, ONGLOBALREMOVE};

}  // namespace

void LISTENTOREGISTRY() {
    NAMELOCATION("QZ_WaylandSaverKit", "LISTENTOREGISTRY");
    WAYLANDINFO.REGISTRY = wl_display_get_registry(WAYLANDINFO.DISPLAY);
    if (WAYLANDINFO.REGISTRY == nullptr) CONNECTIONLOST();
    wl_registry_add_listener(WAYLANDINFO.REGISTRY, &REGISTRYLISTENER, nullptr);
}

// Takes the output apart from the surface down and frees the record last, because both listeners
// hold it as their data. The caller must clear its slot in OUTPUTS.
void DROPOUTPUT(OUTPUTRECORD* OUTPUT) {
    UNCOVEROUTPUT(OUTPUT);
    if (OUTPUT->XDGOUTPUT != nullptr) zxdg_output_v1_destroy(OUTPUT->XDGOUTPUT);
    // The release request, which tells the compositor that the output is no longer used, exists
    // only from its since-version on; an older object can only be destroyed on the client's side.
    if (wl_output_get_version(OUTPUT->OUTPUT) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(OUTPUT->OUTPUT);
    } else {
        wl_output_destroy(OUTPUT->OUTPUT);
    }
    delete OUTPUT;
}
