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
// Implemented once, in portable C++ (thread_local).
#pragma once
#include <cstdint>

struct ERRORSTATE {
    int32_t ERRORNUMBER;
    const char* MODULE;     // null: no module named on this thread
    const char* PROCEDURE;  // null: no procedure named; "" is a present, empty name
};

// The calling thread's error state; starts as {0, null, null}.
ERRORSTATE& THREADERRORSTATE();

// Scope guard behind NAMELOCATION: names a location for the lifetime of the
// enclosing procedure and puts the previous one back on return.
struct LOCATIONSCOPE {
    const char* SAVEDMODULE;
    const char* SAVEDPROCEDURE;
    LOCATIONSCOPE(const char* MODULE, const char* PROCEDURE);
    ~LOCATIONSCOPE();
    LOCATIONSCOPE(const LOCATIONSCOPE&) = delete;
    LOCATIONSCOPE& operator=(const LOCATIONSCOPE&) = delete;
};

#define NAMELOCATION(MODULE, PROCEDURE) const LOCATIONSCOPE CURRENTLOCATION_(MODULE, PROCEDURE)
