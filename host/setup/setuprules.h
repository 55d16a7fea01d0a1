// The decisions of velmora-setup.dll, the installer's own actions: which
// pace properties it takes, and which of the user's values a removal puts
// back.
//
// READPACEPROPERTY: a property given on msiexec's command line (SPEED,
// DELAY, LINGER) is taken only as decimal digits whose number lies from 0
// to LARGEST; anything else (a sign, a space, another character, a number
// too large) is refused, and the installer ends before it changes anything.
//
// A removal gives back what the install replaced, and only where the value
// is still the install's:
//   - the screen saver (SCRNSAVE.EXE, ScreenSaveActive, ScreenSaveTimeOut)
//     while SCRNSAVE.EXE still names velmora.scr (NAMESVELMORA); a saver
//     the user chose afterwards keeps all three as they are;
//   - each pace value (Speed, Delay, Linger) while it is still the one the
//     install wrote (SAMEVALUE).
//
// Portable: no platform call. setupactions_win32.cpp reads and writes.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t PROPERTYABSENT = 0;  // not given, or given empty
constexpr int32_t PROPERTYGOOD = 1;
constexpr int32_t PROPERTYBAD = 2;

struct PACEPROPERTY {
    int32_t KIND;    // PROPERTYABSENT, PROPERTYGOOD or PROPERTYBAD
    uint32_t VALUE;  // for PROPERTYGOOD
};

PACEPROPERTY READPACEPROPERTY(const std::string& TEXT, int64_t LARGEST);

// A registry value as read: absent, or its type and its bytes.
struct STOREDVALUE {
    int32_t PRESENT;  // -1 present, 0 absent
    uint32_t TYPE;
    std::string BYTES;
};

// -1 when both are absent, or both present with the same type and bytes.
int32_t SAMEVALUE(const STOREDVALUE& A, const STOREDVALUE& B);

// -1 when VALUE is a string (REG_SZ or REG_EXPAND_SZ, type 1 or 2) naming a
// file velmora.scr, in any case, in any folder.
int32_t NAMESVELMORA(const STOREDVALUE& VALUE);
