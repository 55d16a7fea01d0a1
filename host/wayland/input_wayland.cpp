#include <unistd.h>

#include "pacedrun.h"
#include "programend.h"
#include "saverwayland.h"

namespace {

// -1 when a saver has a keyboard to lose: it has one, and a surface shows.
int32_t WATCHED() {
    if (WAYLANDINFO.WALLPAPER != 0 || WAYLANDINFO.KEYBOARD == nullptr) return 0;
    for (const OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT != nullptr && OUTPUT->SHOWN != 0) return -1;
    }
    return 0;
}

// The round trip's answer: every focus change made before it has been read.
// Its data says whether it was asked for on a leave.
void ONSETTLED(void* DATA, wl_callback* CALLBACK, uint32_t) {
    wl_callback_destroy(CALLBACK);
    NOTEKEYBOARDSETTLED(WAYLANDINFO.HOLD, PACECLOCKMICROS(), DATA != nullptr ? -1 : 0, WATCHED());
    if (KEYBOARDLOST(WAYLANDINFO.HOLD, PACECLOCKMICROS()) != 0) ENDPROGRAM(0);
}

const wl_callback_listener SETTLEDLISTENER = {ONSETTLED};

void JUDGE(const INPUTEVENT& EVENT) {
    if (INPUTENDSSAVER(WAYLANDINFO.WALLPAPER, WAYLANDINFO.TRACK, EVENT) != 0) ENDPROGRAM(0);
}

// The keymap is of no use: any key ends the saver.
void ONKEYMAP(void*, wl_keyboard*, uint32_t, int32_t FD, uint32_t) { close(FD); }
// A surface the saver destroyed comes as null.
uint32_t SURFACEID(wl_surface* SURFACE) {
    return SURFACE != nullptr ? wl_proxy_get_id(reinterpret_cast<wl_proxy*>(SURFACE)) : 0;
}

void ONKEYBOARDENTER(void*, wl_keyboard*, uint32_t, wl_surface* SURFACE, wl_array*) {
    NOTEKEYBOARDENTER(WAYLANDINFO.HOLD, SURFACEID(SURFACE));
    if (WAYLANDINFO.WALLPAPER == 0 && KEYBOARDLOST(WAYLANDINFO.HOLD, PACECLOCKMICROS()) != 0) ENDPROGRAM(0);
}
void ONKEYBOARDLEAVE(void*, wl_keyboard*, uint32_t, wl_surface* SURFACE) {
    NOTEKEYBOARDLEAVE(WAYLANDINFO.HOLD, SURFACEID(SURFACE));
    ASKKEYBOARD(-1);
}
void ONKEY(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t STATE) {
    JUDGE(INPUTEVENT{INPUTKEY, STATE, 0.0, 0.0});
}
void ONMODIFIERS(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void ONREPEATINFO(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener KEYBOARDLISTENER = {ONKEYMAP,    ONKEYBOARDENTER, ONKEYBOARDLEAVE,
                                               ONKEY,       ONMODIFIERS,     ONREPEATINFO};

// The saver shows no pointer over its picture.
void ONPOINTERENTER(void*, wl_pointer* POINTER, uint32_t SERIAL, wl_surface*, wl_fixed_t X, wl_fixed_t Y) {
    wl_pointer_set_cursor(POINTER, SERIAL, nullptr, 0, 0);
    JUDGE(INPUTEVENT{INPUTENTER, 0, wl_fixed_to_double(X), wl_fixed_to_double(Y)});
}
void ONPOINTERLEAVE(void*, wl_pointer*, uint32_t, wl_surface*) { WAYLANDINFO.TRACK.INSIDE = 0; }
void ONMOTION(void*, wl_pointer*, uint32_t, wl_fixed_t X, wl_fixed_t Y) {
    JUDGE(INPUTEVENT{INPUTMOTION, 0, wl_fixed_to_double(X), wl_fixed_to_double(Y)});
}
void ONBUTTON(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t STATE) {
    JUDGE(INPUTEVENT{INPUTBUTTON, STATE, 0.0, 0.0});
}
void ONAXIS(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) { JUDGE(INPUTEVENT{INPUTSCROLL, 0, 0.0, 0.0}); }
void ONPOINTERFRAME(void*, wl_pointer*) {}
void ONAXISSOURCE(void*, wl_pointer*, uint32_t) {}
void ONAXISSTOP(void*, wl_pointer*, uint32_t, uint32_t) {}
void ONAXISDISCRETE(void*, wl_pointer*, uint32_t, int32_t) { JUDGE(INPUTEVENT{INPUTSCROLL, 0, 0.0, 0.0}); }
void ONAXISVALUE120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener POINTERLISTENER = {ONPOINTERENTER, ONPOINTERLEAVE, ONMOTION,     ONBUTTON,
                                             ONAXIS,         ONPOINTERFRAME, ONAXISSOURCE, ONAXISSTOP,
                                             ONAXISDISCRETE, ONAXISVALUE120};

// A seat's keyboard and pointer come and go with its capabilities.
void ONCAPABILITIES(void*, wl_seat* SEAT, uint32_t CAPABILITIES) {
    const bool KEYBOARD = (CAPABILITIES & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool POINTER = (CAPABILITIES & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (KEYBOARD && WAYLANDINFO.KEYBOARD == nullptr) {
        WAYLANDINFO.KEYBOARD = wl_seat_get_keyboard(SEAT);
        if (WAYLANDINFO.KEYBOARD == nullptr) CONNECTIONLOST();
        wl_keyboard_add_listener(WAYLANDINFO.KEYBOARD, &KEYBOARDLISTENER, nullptr);
        // A new keyboard's enter comes at once where the saver has the focus.
        ASKKEYBOARD(0);
    } else if (!KEYBOARD && WAYLANDINFO.KEYBOARD != nullptr) {
        wl_keyboard_destroy(WAYLANDINFO.KEYBOARD);
        WAYLANDINFO.KEYBOARD = nullptr;
        WAYLANDINFO.HOLD = KEYBOARDHOLD{};
    }
    if (POINTER && WAYLANDINFO.POINTER == nullptr) {
        WAYLANDINFO.POINTER = wl_seat_get_pointer(SEAT);
        if (WAYLANDINFO.POINTER == nullptr) CONNECTIONLOST();
        wl_pointer_add_listener(WAYLANDINFO.POINTER, &POINTERLISTENER, nullptr);
    } else if (!POINTER && WAYLANDINFO.POINTER != nullptr) {
        wl_pointer_destroy(WAYLANDINFO.POINTER);
        WAYLANDINFO.POINTER = nullptr;
        WAYLANDINFO.TRACK.INSIDE = 0;
    }
}

void ONSEATNAME(void*, wl_seat*, const char*) {}

const wl_seat_listener SEATLISTENER = {ONCAPABILITIES, ONSEATNAME};

}  // namespace

void LISTENTOSEAT(wl_seat* SEAT) { wl_seat_add_listener(SEAT, &SEATLISTENER, nullptr); }

void ASKKEYBOARD(int32_t AFTERLEAVE) {
    if (WAYLANDINFO.WALLPAPER != 0) return;
    wl_callback* CALLBACK = wl_display_sync(WAYLANDINFO.DISPLAY);
    if (CALLBACK == nullptr) CONNECTIONLOST();
    // The data is only a flag: any address that is not null says "a leave".
    wl_callback_add_listener(CALLBACK, &SETTLEDLISTENER, AFTERLEAVE != 0 ? &WAYLANDINFO.HOLD : nullptr);
}
