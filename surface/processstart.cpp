#include "processstart.h"

#include <cfenv>
#include <clocale>

#include "arguments.h"
#include "faults.h"

namespace {

// Runs before every static object of default priority is constructed, so
// the host's records are built with the arithmetic and the locale in place.
[[gnu::constructor(101)]] void PREPARESERVICES() {
    // The default environment: round to nearest, every exception masked.
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(FE_TONEAREST);
    std::setlocale(LC_CTYPE, "");
}

}  // namespace

void STARTPROCESS(int ARGC, char** ARGV) {
    STOREARGUMENTS(ARGC, ARGV);
    INSTALLFAULTHANDLERS();
}
