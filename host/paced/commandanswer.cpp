#include "commandanswer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hackoptions.h"
#include "processexit.h"
#include "programend.h"
#include "textwrite.h"

namespace {

constexpr int32_t EXITBADOPTIONS = 2;

}  // namespace

void ANSWERHELP(int32_t PROGRAM) {
    IGNOREBROKENPIPES();
    ENDPROGRAM(WRITEWHOLETEXT(stdout, HACKUSAGE(PROGRAM)) == 0 ? 0 : EXITBADOPTIONS);
}

void ANSWERBADOPTIONS(int32_t PROGRAM, const char* MESSAGE) {
    IGNOREBROKENPIPES();
    const std::string LINE = std::string(HACKNAME(PROGRAM)) + ": " + MESSAGE + "\n";
    WRITEWHOLETEXT(stderr, LINE.c_str());
    ENDPROGRAM(EXITBADOPTIONS);
}

void FAILDISPLAYPROGRAM(int32_t PROGRAM, int32_t CODE, const char* TEXT) {
    char LINE[512];
    const int LENGTH = std::snprintf(LINE, sizeof LINE, "%s: %s\n", HACKNAME(PROGRAM), TEXT);
    if (LENGTH > 0) WRITESTANDARDERROR(LINE, std::strlen(LINE));
    ENDPROGRAM(CODE);
}
