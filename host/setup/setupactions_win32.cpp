// The actions that velmora-setup.dll gives the installer (res/velmora.wxs
// schedules them), each run by msiexec as the installing user:
//   CHECKPACEPROPERTIES  before anything changes: a bad SPEED, DELAY or
//                        LINGER ends the install with a message in the log
//                        and error 1603 (ERROR_INSTALL_FAILURE).
//   SETUSERSAVER         the feature UserSaver installed: Velmora becomes
//                        the user's screen saver, with the pace given. What
//                        each value held before is kept under
//                        HKCU\Software\Velmora\Setup\Before (a value absent
//                        there was absent), what was written under ...\Written.
//   SETENTRYSIZE         deferred, once the entry among installed programs
//                        exists: its EstimatedSize, in KiB, from the
//                        action's data "PRODUCTCODE KIB".
//   RESTOREUSERSAVER     the feature removed (not by an upgrade): puts back
//                        what the install replaced, where it is still the
//                        install's (setuprules.h), and drops the record.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>

#include "pacing.h"
#include "setuprules.h"
#include "storedvalue_win32.h"

namespace {

constexpr char DESKTOPKEY[] = "Control Panel\\Desktop";
constexpr char PACEKEY[] = "Software\\Velmora";
constexpr char SETUPKEY[] = "Software\\Velmora\\Setup";
constexpr char BEFOREKEY[] = "Software\\Velmora\\Setup\\Before";
constexpr char WRITTENKEY[] = "Software\\Velmora\\Setup\\Written";
constexpr const char* DESKTOPNAMES[] = {"SCRNSAVE.EXE", "ScreenSaveActive", "ScreenSaveTimeOut"};

struct PACENAME {
    const char* PROPERTY;  // on msiexec's command line
    const char* VALUE;     // under HKCU\Software\Velmora
    int64_t LARGEST;
};
constexpr PACENAME PACENAMES[] = {
    {"SPEED", "Speed", LARGESTSPEED}, {"DELAY", "Delay", LARGESTDELAY}, {"LINGER", "Linger", LARGESTLINGER}};

std::string PROPERTYOF(MSIHANDLE INSTALL, const char* NAME) {
    char EMPTY[1] = "";
    DWORD SIZE = 0;
    if (MsiGetPropertyA(INSTALL, NAME, EMPTY, &SIZE) != ERROR_MORE_DATA) return std::string();
    std::string WORDS(SIZE + 1, '\0');
    SIZE = static_cast<DWORD>(WORDS.size());
    if (MsiGetPropertyA(INSTALL, NAME, WORDS.data(), &SIZE) != ERROR_SUCCESS) return std::string();
    WORDS.resize(SIZE);
    return WORDS;
}

// One line in the installer's log; with KIND INSTALLMESSAGE_ERROR also a
// message box where the installer shows its user interface.
void TELL(MSIHANDLE INSTALL, INSTALLMESSAGE KIND, const std::string& WORDS) {
    const MSIHANDLE RECORD = MsiCreateRecord(1);
    MsiRecordSetStringA(RECORD, 0, WORDS.c_str());
    MsiProcessMessage(INSTALL, KIND, RECORD);
    MsiCloseHandle(RECORD);
}

STOREDVALUE STRINGVALUE(const std::string& WORDS) {
    return STOREDVALUE{-1, REG_SZ, std::string(WORDS.c_str(), WORDS.size() + 1)};
}

// Writes VALUE as NAME of KEYNAME, first keeping what NAME held unless an
// earlier install (this one before an upgrade or a repair) kept it already.
// A saver that is velmora.scr already is nothing to give back.
void REPLACEVALUE(const char* KEYNAME, const char* NAME, const STOREDVALUE& VALUE) {
    if (READSTORED(WRITTENKEY, NAME).PRESENT == 0) {
        const STOREDVALUE BEFORE = READSTORED(KEYNAME, NAME);
        const int32_t OURS = (KEYNAME == DESKTOPKEY && NAMESVELMORA(BEFORE) != 0) ? -1 : 0;
        WRITESTORED(BEFOREKEY, NAME, OURS != 0 ? STOREDVALUE{0, 0, std::string()} : BEFORE);
    }
    WRITESTORED(WRITTENKEY, NAME, VALUE);
    WRITESTORED(KEYNAME, NAME, VALUE);
}

void PUTBACK(const char* KEYNAME, const char* NAME) { WRITESTORED(KEYNAME, NAME, READSTORED(BEFOREKEY, NAME)); }

// Deletes KEYNAME when it holds neither values nor keys.
void DROPIFEMPTY(const char* KEYNAME) {
    HKEY KEY = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, KEYNAME, 0, KEY_QUERY_VALUE, &KEY) != ERROR_SUCCESS) return;
    DWORD KEYS = 0;
    DWORD VALUES = 0;
    const LONG RESULT =
        RegQueryInfoKeyA(KEY, nullptr, nullptr, nullptr, &KEYS, nullptr, nullptr, &VALUES, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(KEY);
    if (RESULT == ERROR_SUCCESS && KEYS == 0 && VALUES == 0) RegDeleteKeyA(HKEY_CURRENT_USER, KEYNAME);
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CHECKPACEPROPERTIES(MSIHANDLE INSTALL) {
    for (const PACENAME& PACE : PACENAMES) {
        const std::string WORDS = PROPERTYOF(INSTALL, PACE.PROPERTY);
        if (READPACEPROPERTY(WORDS, PACE.LARGEST).KIND != PROPERTYBAD) continue;
        TELL(INSTALL, INSTALLMESSAGE_ERROR,
             std::string("Velmora: ") + PACE.PROPERTY + "=\"" + WORDS + "\" is not a whole number from 0 to " +
                 std::to_string(PACE.LARGEST) + " (decimal digits only). Nothing was installed.");
        return ERROR_INSTALL_FAILURE;
    }
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall SETUSERSAVER(MSIHANDLE INSTALL) {
    const std::string SAVER = PROPERTYOF(INSTALL, "System64Folder") + "velmora.scr";
    REPLACEVALUE(DESKTOPKEY, "SCRNSAVE.EXE", STRINGVALUE(SAVER));
    REPLACEVALUE(DESKTOPKEY, "ScreenSaveActive", STRINGVALUE("1"));
    REPLACEVALUE(DESKTOPKEY, "ScreenSaveTimeOut", STRINGVALUE("600"));
    for (const PACENAME& PACE : PACENAMES) {
        // CHECKPACEPROPERTIES has refused a bad one already.
        const PACEPROPERTY GIVEN = READPACEPROPERTY(PROPERTYOF(INSTALL, PACE.PROPERTY), PACE.LARGEST);
        if (GIVEN.KIND == PROPERTYGOOD) REPLACEVALUE(PACEKEY, PACE.VALUE, DWORDVALUE(GIVEN.VALUE));
    }
    TELL(INSTALL, INSTALLMESSAGE_INFO, "Velmora: made the user's screen saver (" + SAVER + ")");
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall RESTOREUSERSAVER(MSIHANDLE INSTALL) {
    if (READSTORED(WRITTENKEY, "SCRNSAVE.EXE").PRESENT != 0 && NAMESVELMORA(READSTORED(DESKTOPKEY, "SCRNSAVE.EXE")) != 0) {
        for (const char* NAME : DESKTOPNAMES) {
            if (READSTORED(WRITTENKEY, NAME).PRESENT != 0) PUTBACK(DESKTOPKEY, NAME);
        }
        TELL(INSTALL, INSTALLMESSAGE_INFO, "Velmora: the user's screen saver as before the install");
    }
    for (const PACENAME& PACE : PACENAMES) {
        const STOREDVALUE WRITTEN = READSTORED(WRITTENKEY, PACE.VALUE);
        if (WRITTEN.PRESENT != 0 && SAMEVALUE(READSTORED(PACEKEY, PACE.VALUE), WRITTEN) != 0) PUTBACK(PACEKEY, PACE.VALUE);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, BEFOREKEY);
    RegDeleteKeyA(HKEY_CURRENT_USER, WRITTENKEY);
    DROPIFEMPTY(SETUPKEY);
    DROPIFEMPTY(PACEKEY);
    // A removal goes on whatever this found.
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall SETENTRYSIZE(MSIHANDLE INSTALL) {
    const std::string DATA = PROPERTYOF(INSTALL, "CustomActionData");
    const size_t SPACE = DATA.find(' ');
    if (SPACE == std::string::npos) return ERROR_SUCCESS;
    const PACEPROPERTY SIZE = READPACEPROPERTY(DATA.substr(SPACE + 1), 0xFFFFFFFFll);
    if (SIZE.KIND != PROPERTYGOOD) return ERROR_SUCCESS;
    const std::string KEYNAME = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + DATA.substr(0, SPACE);
    HKEY KEY = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KEYNAME.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &KEY) != ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    const DWORD KIB = SIZE.VALUE;
    RegSetValueExA(KEY, "EstimatedSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&KIB), sizeof(KIB));
    RegCloseKey(KEY);
    return ERROR_SUCCESS;
}
