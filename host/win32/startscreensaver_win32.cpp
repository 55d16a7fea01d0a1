#include <cstdint>
#include <string>

#include "arguments.h"
#include "errorstate.h"
#include "modechoice.h"
#include "programend.h"
#include "saverinfo.h"
#include "screensaverkit.h"
#include "thread.h"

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
    SETUPSCREENMODE();
    // A saver without its window thread could never be closed: it ends.
    if (STARTTHREAD(WINDOWTHREAD, nullptr, 0) == nullptr) ENDPROGRAM(0);
}
