#include "processstart.h"

#include <cfenv>
#include <clocale>
#include <exception>

#include "arguments.h"
#include "errornumbers.h"
#include "faults.h"
#include "programend.h"

namespace {

// An exception that nothing catches (the runtime's out of memory above all)
// ends as SIGABRT would, through the abort report alone: the runtime's own
// handler would first write its text about the exception to standard error.
[[noreturn]] void ENDONUNCAUGHTEXCEPTION() { ENDONFAULT(ERRORABNORMALEND); }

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
    std::set_terminate(ENDONUNCAUGHTEXCEPTION);
}
