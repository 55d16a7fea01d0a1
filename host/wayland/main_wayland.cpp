// The program entry of velmora-wayland, the Wayland screen saver and live
// wallpaper.
#include "errorstate.h"
#include "processstart.h"
#include "saverwayland.h"
#include "standardfiles.h"

// The process ends inside the calls below, never by returning: --help, a
// bad option, no compositor end inside STARTWAYLANDSAVER; the loop ends it
// on input or when the compositor is gone; a stop signal by its default
// action. Descriptors 0, 1 and 2 are opened on /dev/null first where they
// were closed, so that the compositor's socket never takes one.
int main(int argc, char** argv) {
    if (OPENSTANDARDFILES() != 0) return 1;
    STARTPROCESS(argc, argv);
    NAMELOCATION("Velmora", "");
    STARTWAYLANDSAVER(argc, argv);
    RUNWAYLANDSAVER();
}
