/*
 * Puts the messages of the display programs on standard output or standard error. The two answers
 * to a command line go through WRITEWHOLETEXT and finish in ENDPROGRAM. Lines said while the
 * program runs are built in a stack buffer by DISPLAYPROGRAMLINE, so that a single write carries
 * the whole line.
 */
#include "commandanswer.h"

#include <algorithm>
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

size_t DISPLAYPROGRAMLINE(char* LINE, size_t SIZE, int32_t PROGRAM, const char* TEXT) {
    static constexpr char CUT[] = "...";
    size_t AT = 0;
    const auto PUT = [&](const char* FROM, size_t COUNT) {
        for (size_t K = 0; K < COUNT; ++K) LINE[AT++] = FROM[K] == '\n' || FROM[K] == '\r' ? ' ' : FROM[K];
    };
    const char* NAME = HACKNAME(PROGRAM);
    // Room for the cut's mark and the line feed is kept back throughout.
    const size_t ROOM = SIZE - sizeof CUT;
    PUT(NAME, std::min(std::strlen(NAME), ROOM));
    PUT(": ", std::min<size_t>(2, ROOM - AT));
    const size_t LENGTH = std::strlen(TEXT);
    // With SIZE 16 and the name "velmora", AT is 9 here: a TEXT of 6 bytes fits whole with its
    // line feed, while one of 7 keeps 3 bytes and gains the dots.
    if (LENGTH <= SIZE - 1 - AT) {
        PUT(TEXT, LENGTH);
    } else {
        // TEXT[TAKEN] is the first byte dropped; while it continues a UTF-8 character, the cut
        // moves back.
        size_t TAKEN = ROOM - AT;
        // Not inside a character of several bytes.
        while (TAKEN > 0 && (static_cast<unsigned char>(TEXT[TAKEN]) & 0xC0) == 0x80) --TAKEN;
        PUT(TEXT, TAKEN);
        PUT(CUT, sizeof CUT - 1);
    }
    LINE[AT++] = '\n';
    return AT;
}

void SAYDISPLAYPROGRAM(int32_t PROGRAM, const char* TEXT) {
    char LINE[512];
    WRITESTANDARDERROR(LINE, DISPLAYPROGRAMLINE(LINE, sizeof LINE, PROGRAM, TEXT));
}

void FAILDISPLAYPROGRAM(int32_t PROGRAM, int32_t CODE, const char* TEXT) {
    SAYDISPLAYPROGRAM(PROGRAM, TEXT);
    ENDPROGRAM(CODE);
}
