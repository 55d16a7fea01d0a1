// Per-thread error state: the current error number and the current location
// (module and procedure name), used only by the abort report.
//
// The procedures of the animation and of the host name their location in
// their first line:
//     NAMELOCATION("QZ_ScreenSaverKit", "SETUPSCREENMODE");
// The previous location comes back when the procedure returns. An empty
// procedure name is present; a null one is absent. The runtime services,
// the canvas, the host's portable decisions and the small helpers inside a
// file name none: what happens in them is reported at their caller's
// location.
//
// Naming a location runs in the innermost steps of the animation, so it is
// inline and costs a few stores. The state lives in a thread_local record
// (portable C++). Where thread_local is emulated (MinGW-w64 calls a lookup
// procedure for every access), the platform's own thread slot holds the
// record's address after the thread's first lookup (errorstate_win32.cpp).
#pragma once
#include <atomic>
#include <cstdint>

#if defined(_WIN32)
#include <intrin.h>
#endif

struct ERRORSTATE {
    int32_t ERRORNUMBER;
    const char* MODULE;     // null: no module named on this thread
    const char* PROCEDURE;  // null: no procedure named; "" is a present, empty name
};

// The record itself; reach it through THREADERRORSTATE.
extern constinit thread_local ERRORSTATE THREADSTATE;

#if defined(_WIN32)
// The slot index (TlsAlloc) or ERRORSTATESLOTS while there is none; the
// slots 0 to 63 lie in the thread environment block itself.
constexpr uint32_t ERRORSTATESLOTS = 64;
constexpr unsigned long TEBTLSSLOTS = 0x1480;  // offset of TlsSlots in a 64-bit TEB
extern uint32_t ERRORSTATESLOT;

// The emulated lookup; stores the address in the calling thread's slot.
ERRORSTATE& LOOKUPERRORSTATE();

// The calling thread's error state; starts as {0, null, null}.
inline ERRORSTATE& THREADERRORSTATE() {
    const uint32_t SLOT = ERRORSTATESLOT;
    if (SLOT < ERRORSTATESLOTS) {
        void* const AT = reinterpret_cast<void*>(__readgsqword(TEBTLSSLOTS + 8 * SLOT));
        if (AT != nullptr) [[likely]] return *static_cast<ERRORSTATE*>(AT);
    }
    return LOOKUPERRORSTATE();
}
#else
// The calling thread's error state; starts as {0, null, null}.
inline ERRORSTATE& THREADERRORSTATE() { return THREADSTATE; }
#endif

// Scope guard behind NAMELOCATION: names a location for the lifetime of the
// enclosing procedure and puts the previous one back on return. A fault
// handler on the same thread reads the location at any instruction, so the
// signal fences keep the compiler from dropping or moving the stores, inline
// as they are, past the procedure's own code.
struct LOCATIONSCOPE {
    ERRORSTATE* const STATE;
    const char* const SAVEDMODULE;
    const char* const SAVEDPROCEDURE;
    LOCATIONSCOPE(const char* MODULE, const char* PROCEDURE)
        : STATE(&THREADERRORSTATE()), SAVEDMODULE(STATE->MODULE), SAVEDPROCEDURE(STATE->PROCEDURE) {
        STATE->MODULE = MODULE;
        STATE->PROCEDURE = PROCEDURE;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~LOCATIONSCOPE() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        STATE->MODULE = SAVEDMODULE;
        STATE->PROCEDURE = SAVEDPROCEDURE;
    }
    LOCATIONSCOPE(const LOCATIONSCOPE&) = delete;
    LOCATIONSCOPE& operator=(const LOCATIONSCOPE&) = delete;
};

#define NAMELOCATION(MODULE, PROCEDURE) const LOCATIONSCOPE CURRENTLOCATION_(MODULE, PROCEDURE)
