// What velmora-settings shows and what its OK writes, decided here; the
// dialog (settingsdialog_win32.cpp) only moves them in and out of its
// controls.
//
// FORMOFPACE: the pace in force, as READPACE (the saver's own reading of
// HKCU\Software\Velmora) gives it. Unpaced, the form shows "As fast as it
// can" with the pace's defaults in its fields; paced, "At a pace I can
// watch" with the values in force (a bad Delay or Linger already the
// saver's default).
//
// READFORM: the form as the user left it. Fast: Speed, Delay and Linger are
// to be removed, whatever the fields hold. Paced: each field must be
// decimal digits within its range, as the installer's properties are;
// BADFIELD names the first that is not.
//
// Portable: no platform call.
#pragma once
#include <cstdint>
#include <string>

#include "pacechoice.h"

constexpr int32_t FIELDSPEED = 0;
constexpr int32_t FIELDDELAY = 1;
constexpr int32_t FIELDLINGER = 2;
constexpr int32_t FIELDCOUNT = 3;
constexpr int32_t FIELDNONE = -1;

struct PACEFORM {
    int32_t PACED;                   // -1: "At a pace I can watch"; 0: "As fast as it can"
    std::string FIELDS[FIELDCOUNT];  // steps per frame, microseconds, seconds
};

struct FORMCHOICE {
    int32_t BADFIELD;  // FIELDNONE, or the first field that is not good
    int32_t PACED;     // -1: write the three values; 0: remove them
    uint32_t VALUES[FIELDCOUNT];
};

// Each field's registry value name, its largest value and how the dialog
// names it in a refusal.
struct FIELDINFO {
    const char* VALUENAME;
    int64_t LARGEST;
    const char* WHAT;
};
extern const FIELDINFO PACEFIELDS[FIELDCOUNT];

PACEFORM FORMOFPACE(const SAVERPACE& PACE);
FORMCHOICE READFORM(const PACEFORM& FORM);
