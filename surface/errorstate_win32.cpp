#include <windows.h>
#include <winternl.h>

#include <cstddef>

#include "errorstate.h"

static_assert(offsetof(TEB, TlsSlots) == TEBTLSSLOTS, "TlsSlots must be where THREADERRORSTATE reads it");

uint32_t ERRORSTATESLOT = ERRORSTATESLOTS;

namespace {

// Takes a slot before main runs, while the process has one thread. Until
// then, and when the slot lies beyond the block's own 64, every lookup is
// the emulated one.
[[gnu::constructor]] void MAKEERRORSTATESLOT() {
    const DWORD SLOT = TlsAlloc();
    if (SLOT < ERRORSTATESLOTS) ERRORSTATESLOT = SLOT;
}

}  // namespace

ERRORSTATE& LOOKUPERRORSTATE() {
    ERRORSTATE& STATE = THREADSTATE;
    if (ERRORSTATESLOT < ERRORSTATESLOTS) {
        // Naming a location must not disturb the caller's last-error value.
        const DWORD LASTERROR = GetLastError();
        TlsSetValue(ERRORSTATESLOT, &STATE);
        SetLastError(LASTERROR);
    }
    return STATE;
}
