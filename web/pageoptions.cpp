/*
 * Applies one name and value pair per call to a PAGEOPTIONS that began as DEFAULTPAGEOPTIONS. The
 * name selects a bit, the bit is checked against GIVEN and recorded there, and the branch for that
 * bit parses the value into its field. GIVEN lasts from call to call, so the pairs of one address
 * must all go to the same struct for a repeat to be noticed.
 */
#include "pageoptions.h"

#include "bmpheader.h"
#include "optionvalues.h"

namespace {

// Each value is a separate power of two, so they combine in GIVEN: seed and size together make 17.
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
        // As a signed char, a UTF-8 byte of 128 or more would be negative and turn into '?' below.
        const unsigned char C = static_cast<unsigned char>(VALUE[K]);
        SHOWN += C < 32 || C == 127 ? '?' : static_cast<char>(C);
    }
    if (VALUE.size() > SHOWNVALUE) SHOWN += "...";
    return SHOWN;
}

}  // namespace

PAGEOPTIONS DEFAULTPAGEOPTIONS() { return {0, 0.0, DEFAULTSPEED, DEFAULTLINGER, -1, 0, 0, 0, 0}; }

int32_t SETPAGEOPTION(PAGEOPTIONS& OPTIONS, std::string_view NAME, std::string_view VALUE, std::string& MESSAGE) {
    int32_t BIT = 0;
    if (NAME == "seed") BIT = GIVENSEED;
    if (NAME == "speed") BIT = GIVENSPEED;
    if (NAME == "linger") BIT = GIVENLINGER;
    if (NAME == "steps") BIT = GIVENSTEPS;
    if (NAME == "size") BIT = GIVENSIZE;
    if (BIT == 0) {
        return FAIL(MESSAGE, "unknown parameter \"" + SHOWVALUE(NAME) +
                                 "\": the page takes seed, speed, linger, steps and size");
    }
    // NAME is one of the five known names here, so it needs no SHOWVALUE.
    const std::string SHOWN = std::string(NAME);
    if ((OPTIONS.GIVEN & BIT) != 0) return FAIL(MESSAGE, "parameter " + SHOWN + " given twice");
    // Recorded before the value is parsed, so a refused value still uses up its parameter.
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
        // HEADER is thrown away; the call is made only for its size check. At 1073741810 pixels
        // the file takes 4294967294 bytes, and one pixel more would pass the limit.
        unsigned char HEADER[BMPHEADERBYTES];
        if (MAKEBMPHEADER(OPTIONS.WIDTH, OPTIONS.HEIGHT, HEADER) != 0) {
            return FAIL(MESSAGE, BAD + "too large for a BMP file, which holds at most 4294967295 bytes:"
                                       " 54 + W x H x 4, so W x H at most 1073741810");
        }
        // Set last, so a refused size leaves HASSIZE at 0 even though WIDTH and HEIGHT may already
        // have changed.
        OPTIONS.HASSIZE = -1;
    }
    return 0;
}
