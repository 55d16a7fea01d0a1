/*
 * Turns the page's address parameters into a PAGEOPTIONS and back into query text. A caller starts
 * from DEFAULTPAGEOPTIONS and passes each pair to SETPAGEOPTION, which maps the name to a bit,
 * uses GIVEN to refuse repeats and hands the value to a parser. CHANGEPAGEOPTION goes through the
 * same checks on a copy with that bit cleared. PAGEQUERY writes the settings out again and leaves
 * out GIVEN and IGNORED.
 */
#include "pageoptions.h"

#include <cmath>
#include <cstdio>

#include "bmpheader.h"
#include "optionvalues.h"

namespace {

// Each parameter has its own bit, so GIVEN can hold any mix of them; 0 stays free as
// PARAMETERBIT's answer for an unknown name.
constexpr int32_t GIVENSEED = 1;
constexpr int32_t GIVENSPEED = 2;
constexpr int32_t GIVENLINGER = 4;
constexpr int32_t GIVENSTEPS = 8;
constexpr int32_t GIVENSIZE = 16;

// The longest part of a value that a message repeats.
constexpr size_t SHOWNVALUE = 40;

int32_t FAIL(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return -1;
}

// VALUE as a message may show it: one line, not too long.
std::string SHOWVALUE(std::string_view VALUE) {
    std::string SHOWN;
    for (size_t K = 0; K < VALUE.size() && K < SHOWNVALUE; ++K) {
        const unsigned char C = static_cast<unsigned char>(VALUE[K]);
        // C is unsigned so that bytes from 128 up, as in UTF-8 text, don't compare as negative and
        // turn into '?'.
        SHOWN += C < 32 || C == 127 ? '?' : static_cast<char>(C);
    }
    if (VALUE.size() > SHOWNVALUE) SHOWN += "...";
    return SHOWN;
}

int32_t PARAMETERBIT(std::string_view NAME) {
    if (NAME == "seed") return GIVENSEED;
    if (NAME == "speed") return GIVENSPEED;
    if (NAME == "linger") return GIVENLINGER;
    if (NAME == "steps") return GIVENSTEPS;
    if (NAME == "size") return GIVENSIZE;
    return 0;
}

// NAME once in IGNORED, whose names are separated by ", ".
void ADDIGNORED(std::string& IGNORED, const std::string& NAME) {
    // The separators around both sides make only whole names match: "clid" is not found in ",
    // fbclid, ".
    if (!IGNORED.empty() && (", " + IGNORED + ", ").find(", " + NAME + ", ") != std::string::npos) return;
    IGNORED += (IGNORED.empty() ? "" : ", ") + NAME;
}

}  // namespace

// The values go by position, so they must follow the field order of PAGEOPTIONS. STEPS starts at
// -1 because 0 is a valid count.
PAGEOPTIONS DEFAULTPAGEOPTIONS() { return {0, 0.0, DEFAULTSPEED, DEFAULTLINGER, -1, 0, 0, 0, 0, ""}; }

int32_t SETPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE) {
    // A NUL would end the text in the C functions behind some readers; no
    // parameter takes one, and none is cut short at one.
    if (NAME.find('\0') != std::string_view::npos || VALUE.find('\0') != std::string_view::npos) {
        return FAIL(MESSAGE, "parameter " + SHOWVALUE(NAME) + "=" + SHOWVALUE(VALUE) +
                                 " holds a NUL character (%00), which no parameter takes");
    }
    const int32_t BIT = PARAMETERBIT(NAME);
    if (BIT == 0) {
        // An empty name (an address such as ?=x) is no name to list.
        if (!NAME.empty()) ADDIGNORED(OPTIONS.IGNORED, SHOWVALUE(NAME));
        return 0;
    }
    // NAME equals one of the five known names here, so it needs no SHOWVALUE.
    const std::string SHOWN = std::string(NAME);
    if ((OPTIONS.GIVEN & BIT) != 0) return FAIL(MESSAGE, "parameter " + SHOWN + " given twice");
    // The bit is set before the value is read, so a refused value counts as given too.
    OPTIONS.GIVEN |= BIT;

    const std::string BAD = "bad " + SHOWN + "=" + SHOWVALUE(VALUE) + ": ";
    if (BIT == GIVENSEED) {
        if (PARSESEED(VALUE, OPTIONS.SEED) != 0) {
            return FAIL(MESSAGE, BAD + "want a decimal number with |S| < 2^63, such as 42, -7.5 or 1e6");
        }
        OPTIONS.HASSEED = -1;
    } else if (BIT == GIVENSPEED) {
        if (PARSEWHOLE(VALUE, LARGESTSPEED, OPTIONS.SPEED) != 0) {
            return FAIL(MESSAGE, BAD + "want steps per frame, a whole number from 0 (flat out) to " +
                                     std::to_string(LARGESTSPEED));
        }
    } else if (BIT == GIVENLINGER) {
        if (PARSEWHOLE(VALUE, LARGESTLINGER, OPTIONS.LINGER) != 0) {
            return FAIL(MESSAGE, BAD + "want seconds, a whole number from 0 to " + std::to_string(LARGESTLINGER));
        }
    } else if (BIT == GIVENSTEPS) {
        if (PARSEWHOLE(VALUE, STEPSLIMIT, OPTIONS.STEPS) != 0) {
            return FAIL(MESSAGE, BAD + "want a whole number from 0 to " + std::to_string(STEPSLIMIT));
        }
    } else {
        if (PARSESIZE(VALUE, OPTIONS.WIDTH, OPTIONS.HEIGHT) != 0) {
            return FAIL(MESSAGE, BAD + "want WxH, whole numbers each 1 or more");
        }
        unsigned char HEADER[BMPHEADERBYTES];
        // The header itself is dropped; the call is made for its size check. 32768x32768 is
        // 1073741824 pixels, just over the limit in the message.
        if (MAKEBMPHEADER(OPTIONS.WIDTH, OPTIONS.HEIGHT, HEADER) != 0) {
            return FAIL(MESSAGE, BAD + "too large for a BMP file, which holds at most 4294967295 bytes:"
                                       " 54 + W x H x 4, so W x H at most 1073741810");
        }
        OPTIONS.HASSIZE = -1;
    }
    return 0;
}

int32_t CHANGEPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE) {
    const int32_t BIT = PARAMETERBIT(NAME);
    if (BIT == 0) return FAIL(MESSAGE, "the page has no parameter " + SHOWVALUE(NAME));
    PAGEOPTIONS CHANGED = OPTIONS;
    // Without this, SETPAGEOPTION would refuse the change as given twice. With seed and linger
    // given, GIVEN is 5; changing linger makes it 1, then 5 again.
    CHANGED.GIVEN &= ~BIT;
    if (BIT == GIVENSEED && VALUE.empty()) {
        CHANGED.HASSEED = 0;
        CHANGED.SEED = 0.0;
    } else if (SETPAGEOPTION(CHANGED, NAME, VALUE, MESSAGE) != 0) {
        return -1;
    }
    // Reached only on success, so a refusal leaves the caller's options untouched even where
    // SETPAGEOPTION had already altered the copy.
    OPTIONS = CHANGED;
    return 0;
}

std::string PAGESEEDTEXT(double SEED) {
    // Every whole double below 2^63 prints exactly; -0 is 0.
    char TEXT[32];
    // Cuts toward zero: -7.5 gives -7, and -0.5 gives -0, which the next line prints as 0. The
    // longest text, a sign and 19 digits, fits TEXT.
    const double WHOLE = std::trunc(SEED);
    std::snprintf(TEXT, sizeof TEXT, "%.0f", WHOLE == 0.0 ? 0.0 : WHOLE);
    return TEXT;
}

std::string PAGEQUERY(const PAGEOPTIONS& OPTIONS) {
    std::string QUERY;
    const auto ADD = [&QUERY](const char* NAME, const std::string& VALUE) {
        if (!QUERY.empty()) QUERY += '&';
        QUERY.append(NAME).append(1, '=').append(VALUE);
    };
    if (OPTIONS.HASSEED != 0) ADD("seed", PAGESEEDTEXT(OPTIONS.SEED));
    // A default is left out even when the address spelled it out.
    if (OPTIONS.SPEED != DEFAULTSPEED) ADD("speed", std::to_string(OPTIONS.SPEED));
    if (OPTIONS.LINGER != DEFAULTLINGER) ADD("linger", std::to_string(OPTIONS.LINGER));
    // 0 is written too, since it asks for no steps; only the negative "for ever" is left out.
    if (OPTIONS.STEPS >= 0) ADD("steps", std::to_string(OPTIONS.STEPS));
    if (OPTIONS.HASSIZE != 0) ADD("size", std::to_string(OPTIONS.WIDTH) + "x" + std::to_string(OPTIONS.HEIGHT));
    return QUERY;
}
