/*
 * Moves single values between the current user's registry and memory as raw bytes with their type,
 * so a value read here can be written back unchanged, and an absent one is put back by deleting
 * it.
 */
#include "storedvalue_win32.h"

#include <windows.h>

STOREDVALUE READSTORED(const char* KEYNAME, const char* NAME) {
    STOREDVALUE RESULT{0, 0, std::string()};
    HKEY KEY = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KEYNAME, 0, KEY_QUERY_VALUE, &KEY) != ERROR_SUCCESS) return RESULT;
    DWORD TYPE = 0;
    DWORD SIZE = 0;
    // Without a buffer this call gives only the size, which the string below is then made to fit.
    if (RegQueryValueExA(KEY, NAME, nullptr, &TYPE, nullptr, &SIZE) == ERROR_SUCCESS) {
        std::string BYTES(SIZE, '\0');
        if (RegQueryValueExA(KEY, NAME, nullptr, &TYPE, reinterpret_cast<BYTE*>(BYTES.data()), &SIZE) ==
            ERROR_SUCCESS) {
            // SIZE now holds the bytes really delivered, fewer if the value shrank between the
            // calls; if the second call fails, RESULT stays absent.
            BYTES.resize(SIZE);
            RESULT = STOREDVALUE{-1, TYPE, BYTES};
        }
    }
    RegCloseKey(KEY);
    return RESULT;
}

void WRITESTORED(const char* KEYNAME, const char* NAME, const STOREDVALUE& VALUE) {
    HKEY KEY = nullptr;
    if (VALUE.PRESENT == 0) {
        // Opens without creating, so that deleting a value never makes a missing key.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, KEYNAME, 0, KEY_SET_VALUE, &KEY) != ERROR_SUCCESS) return;
        RegDeleteValueA(KEY, NAME);
    } else {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, KEYNAME, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &KEY, nullptr) !=
            ERROR_SUCCESS)
            return;
        RegSetValueExA(KEY, NAME, 0, VALUE.TYPE, reinterpret_cast<const BYTE*>(VALUE.BYTES.data()),
                       static_cast<DWORD>(VALUE.BYTES.size()));
    }
    RegCloseKey(KEY);
}

STOREDVALUE DWORDVALUE(uint32_t NUMBER) {
    // The bytes are taken in memory order, as REG_DWORD data is stored: 600 becomes 58 02 00 00.
    return STOREDVALUE{-1, REG_DWORD, std::string(reinterpret_cast<const char*>(&NUMBER), sizeof(NUMBER))};
}
