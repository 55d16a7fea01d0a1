#include "standardfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int32_t OPENSTANDARDFILES() {
    // In order: when 2 is looked at, 0 and 1 are open, so the null device
    // opened for it gets the lowest free number, 2 itself.
    for (int NUMBER = 0; NUMBER <= 2; ++NUMBER) {
        if (fcntl(NUMBER, F_GETFD) != -1 || errno != EBADF) continue;
        const int OPENED = open("/dev/null", NUMBER == 0 ? O_RDONLY : O_WRONLY);
        if (OPENED < 0) return -1;
        if (OPENED != NUMBER) {
            const int MOVED = dup2(OPENED, NUMBER);
            close(OPENED);
            if (MOVED != NUMBER) return -1;
        }
    }
    return 0;
}
