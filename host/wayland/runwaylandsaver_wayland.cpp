#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "errorstate.h"
#include "programend.h"
#include "saverwayland.h"

namespace {

// Sends what is queued; -1 while some of it waits for room in the socket.
int32_t FLUSH() {
    if (wl_display_flush(WAYLANDINFO.DISPLAY) >= 0) return 0;
    if (errno == EAGAIN) return -1;
    CONNECTIONLOST();
}

// Draws every frame that is due; returns the microseconds until the next
// deadline of an output that waits only for it, or -1 for none.
int64_t DRAWDUEFRAMES() {
    int64_t WAIT = -1;
    for (OUTPUTRECORD* OUTPUT : WAYLANDINFO.OUTPUTS) {
        if (OUTPUT == nullptr || FRAMEREADY(OUTPUT) == 0) continue;
        const int64_t NOW = PACECLOCKMICROS();
        if (NOW >= OUTPUT->DUE) {
            DRAWOUTPUTFRAME(OUTPUT, NOW);
            // A frame that sent nothing waits for its next deadline alone.
            if (FRAMEREADY(OUTPUT) == 0) continue;
        }
        const int64_t LEFT = std::max<int64_t>(OUTPUT->DUE - PACECLOCKMICROS(), 0);
        WAIT = WAIT < 0 ? LEFT : std::min(WAIT, LEFT);
    }
    return WAIT;
}

// A saver whose keyboard another client holds ends when that is due; the
// wait is cut to that moment.
int64_t JUDGEKEYBOARD(int64_t WAIT) {
    const KEYBOARDHOLD& HOLD = WAYLANDINFO.HOLD;
    if (HOLD.DUE == 0 || HOLD.FOCUSED != 0) return WAIT;
    const int64_t NOW = PACECLOCKMICROS();
    if (KEYBOARDLOST(HOLD, NOW) != 0) ENDPROGRAM(0);
    const int64_t LEFT = HOLD.DUE - NOW;
    return WAIT < 0 ? LEFT : std::min(WAIT, LEFT);
}

}  // namespace

// The events are read only while this thread waits in poll, so that every
// handler runs here, between frames; the display's socket is watched for
// its end as for its events.
void RUNWAYLANDSAVER() {
    NAMELOCATION("QZ_WaylandSaverKit", "RUNWAYLANDSAVER");
    wl_display* DISPLAY = WAYLANDINFO.DISPLAY;
    for (;;) {
        const int64_t WAIT = JUDGEKEYBOARD(DRAWDUEFRAMES());
        while (wl_display_prepare_read(DISPLAY) != 0) {
            if (wl_display_dispatch_pending(DISPLAY) < 0) CONNECTIONLOST();
        }
        const int32_t BACKLOG = FLUSH();
        pollfd WATCH{wl_display_get_fd(DISPLAY), static_cast<short>(POLLIN | (BACKLOG != 0 ? POLLOUT : 0)), 0};
        const int TIMEOUT = WAIT < 0 ? -1 : static_cast<int>(std::min<int64_t>((WAIT + 999) / 1000, 1000000));
        const int READY = poll(&WATCH, 1, TIMEOUT);
        if (READY < 0 && errno != EINTR) {
            wl_display_cancel_read(DISPLAY);
            CONNECTIONLOST();
        }
        if (READY > 0 && (WATCH.revents & POLLIN) != 0) {
            if (wl_display_read_events(DISPLAY) < 0) CONNECTIONLOST();
        } else {
            wl_display_cancel_read(DISPLAY);
            if (READY > 0 && (WATCH.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) CONNECTIONLOST();
        }
        if (wl_display_dispatch_pending(DISPLAY) < 0) CONNECTIONLOST();
    }
}
