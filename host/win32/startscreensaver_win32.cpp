#include <cstdint>
#include <string>

#include "arguments.h"
#include "errorstate.h"
#include "modechoice.h"
#include "programend.h"
#include "saverinfo.h"
#include "screensaverkit.h"
#include "thread.h"

namespace {

constexpr char FULLSCREENCLAIMNAME[] = "Local\\VelmoraFullScreenSaver";

}  // namespace

void STARTSCREENSAVER() {
    NAMELOCATION("QZ_ScreenSaverKit", "STARTSCREENSAVER");
    std::string TMPHWND = COMMANDARG(2);
    const int32_t MODE = CHOOSEMODE(COMMANDARG(1));
    if (MODE == MODESETTINGS) {
        STARTCONFIGDIALOG();
        ENDPROGRAM(0);
    }
    if (MODE == MODEPREVIEW) {
        SAVERINFO.ISPREVIEW = -1;
        if (!TMPHWND.empty()) {
            // Window handles carry 32 significant bits; a 64-bit handle is
            // the sign extension of them.
            const int32_t LOW = static_cast<int32_t>(PREVIEWHANDLE(TMPHWND));
            SAVERINFO.HWNDPARENT = reinterpret_cast<::HWND>(static_cast<intptr_t>(LOW));
        }
    }
    if (MODE == MODEFULLSCREEN) {
        // One full-screen saver per session: a second one, started while
        // the first covers the screen (the platform and a user at once, say),
        // would cover it again, and one key would end only one of them. The
        // mutex is the session's (the local namespace); the process holds it
        // until it ends. Preview and settings requests take no part in it.
        SAVERINFO.FULLSCREENCLAIM = CreateMutexA(nullptr, FALSE, FULLSCREENCLAIMNAME);
        if (SAVERINFO.FULLSCREENCLAIM != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) ENDPROGRAM(0);
    }
    SETUPSCREENMODE();
    // A saver without its window thread could never be closed: it ends.
    if (STARTTHREAD(WINDOWTHREAD, nullptr, 0) == nullptr) ENDPROGRAM(0);
}
