/*
 * Builds the report piece by piece in the caller's buffer; once the limit is reached, further
 * appends add nothing, so a long name can cost the closing line feeds but never overruns.
 */
#include "reporttext.h"

#include "errornumbers.h"

namespace {

// The report under construction; text beyond REPORTLIMIT is dropped.
struct REPORTBUFFER {
    char* OUT;
    size_t LENGTH;
};

void APPENDTEXT(REPORTBUFFER& REPORT, const char* TEXT) {
    for (; *TEXT != '\0' && REPORT.LENGTH < REPORTLIMIT; ++TEXT) REPORT.OUT[REPORT.LENGTH++] = *TEXT;
}

void APPENDDECIMAL(REPORTBUFFER& REPORT, int32_t VALUE) {
    // At most ten digits and a sign, 11 characters; TEXT has room for the NUL too.
    char DIGITS[12];
    size_t COUNT = 0;
    // Counted on the magnitude as a 64-bit value, so INT32_MIN prints too.
    int64_t MAGNITUDE = VALUE < 0 ? -static_cast<int64_t>(VALUE) : VALUE;
    do {
        // Remainders come lowest digit first: -120 is stored as 0, 2, 1, - and turned round below.
        DIGITS[COUNT++] = static_cast<char>('0' + MAGNITUDE % 10);
        MAGNITUDE /= 10;
    } while (MAGNITUDE != 0);
    if (VALUE < 0) DIGITS[COUNT++] = '-';
    char TEXT[13];
    for (size_t I = 0; I < COUNT; ++I) TEXT[I] = DIGITS[COUNT - 1 - I];
    TEXT[COUNT] = '\0';
    APPENDTEXT(REPORT, TEXT);
}

}  // namespace

size_t COMPOSEREPORT(char* OUT, int32_t ERRORNUMBER, int32_t LINE, const char* MODULE, const char* PROCEDURE) {
    REPORTBUFFER REPORT = {OUT, 0};
    APPENDTEXT(REPORT, "\nAborting due to runtime error ");
    APPENDDECIMAL(REPORT, ERRORNUMBER);
    // A number without a text stands alone, with no empty parentheses.
    if (const char* TEXT = FINDERRORTEXT(ERRORNUMBER)) {
        APPENDTEXT(REPORT, " (");
        APPENDTEXT(REPORT, TEXT);
        APPENDTEXT(REPORT, ")");
    }
    if (LINE > 0) {
        APPENDTEXT(REPORT, " at line ");
        APPENDDECIMAL(REPORT, LINE);
    }
    if (MODULE != nullptr) {
        APPENDTEXT(REPORT, LINE > 0 ? " of " : " in ");
        APPENDTEXT(REPORT, MODULE);
        if (PROCEDURE != nullptr) {
            APPENDTEXT(REPORT, "::");
            APPENDTEXT(REPORT, PROCEDURE);
        }
        APPENDTEXT(REPORT, "()");
    }
    APPENDTEXT(REPORT, "\n\n");
    // LENGTH is at most 1023, so the NUL still fits in OUT.
    OUT[REPORT.LENGTH] = '\0';
    return REPORT.LENGTH;
}
