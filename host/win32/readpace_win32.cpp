/*
 * Reads the three pace settings from the current user's registry, sorts each into absent, DWORD or
 * other, and leaves every decision about them to CHOOSEPACE.
 */
#include <windows.h>

#include "pacechoice.h"
#include "pacedsaver.h"

namespace {

PACEVALUE READVALUE(HKEY KEY, const char* NAME) {
    DWORD TYPE = 0;
    DWORD VALUE = 0;
    // Capacity going in, bytes stored coming out; a REG_DWORD holding 2 bytes therefore counts as
    // VALUEOTHER.
    DWORD SIZE = sizeof(VALUE);
    const LONG RESULT = RegQueryValueExA(KEY, NAME, nullptr, &TYPE, reinterpret_cast<BYTE*>(&VALUE), &SIZE);
    if (RESULT == ERROR_FILE_NOT_FOUND) return PACEVALUE{VALUEABSENT, 0};
    // A value too long for a DWORD (ERROR_MORE_DATA) or of another type.
    if (RESULT != ERROR_SUCCESS || TYPE != REG_DWORD || SIZE != sizeof(VALUE)) return PACEVALUE{VALUEOTHER, 0};
    return PACEVALUE{VALUEDWORD, VALUE};
}

}  // namespace

SAVERPACE READPACE() {
    HKEY KEY = nullptr;
    // Whatever the reason the key fails to open, all three values count as absent.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Velmora", 0, KEY_QUERY_VALUE, &KEY) != ERROR_SUCCESS) {
        const PACEVALUE ABSENT{VALUEABSENT, 0};
        return CHOOSEPACE(ABSENT, ABSENT, ABSENT);
    }
    const PACEVALUE SPEED = READVALUE(KEY, "Speed");
    const PACEVALUE DELAY = READVALUE(KEY, "Delay");
    const PACEVALUE LINGER = READVALUE(KEY, "Linger");
    RegCloseKey(KEY);
    return CHOOSEPACE(SPEED, DELAY, LINGER);
}
