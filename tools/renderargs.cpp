/*
 * Turns the argument list into a filled RENDERARGS by walking it in name and value pairs from
 * index 1. Each known name sends its value to a check that writes straight into ARGS, and the
 * first bad, repeated or unknown option ends the walk with a message. Options that never appeared
 * are looked for only after the walk. After a failure ARGS may be partly filled, so it counts only
 * when the result is 0.
 */
#include "renderargs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number made of digits only, at most MAXIMUM.
int32_t PARSEWHOLE(const char* TEXT, int64_t MAXIMUM, int64_t& VALUE) {
    // Without this test an empty text would skip the loop and pass as 0.
    if (*TEXT == '\0') return -1;
    int64_t SUM = 0;
    for (const char* AT = TEXT; *AT != '\0'; ++AT) {
        if (*AT < '0' || *AT > '9') return -1;
        SUM = SUM * 10 + (*AT - '0');
        if (SUM > MAXIMUM) return -1;
    }
    VALUE = SUM;
    return 0;
}

int32_t PARSESEED(const char* TEXT, double& VALUE) {
    if (*TEXT == '\0') return -1;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* END = nullptr;
    const double READ = std::strtod(TEXT, &END);
    // END must reach the terminator, which refuses "12abc"; isfinite refuses "inf" and "nan",
    // which strtod reads without error.
    if (*END != '\0' || errno == ERANGE || !std::isfinite(READ)) return -1;
    // The generator takes the seed truncated to a signed 64-bit integer.
    if (std::fabs(READ) >= 9223372036854775808.0) return -1;
    VALUE = READ;
    return 0;
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "1x2x3" leaves "2x3" for the height,
// which PARSEWHOLE refuses. The outputs are written only when both halves pass.
int32_t PARSESIZE(const char* TEXT, int32_t& WIDTH, int32_t& HEIGHT) {
    const char* CROSS = std::strchr(TEXT, 'x');
    if (CROSS == nullptr) return -1;
    const std::string W(TEXT, CROSS);
    int64_t WV = 0, HV = 0;
    if (PARSEWHOLE(W.c_str(), INT32_MAX, WV) != 0 || PARSEWHOLE(CROSS + 1, INT32_MAX, HV) != 0) return -1;
    if (WV < 1 || HV < 1) return -1;
    WIDTH = static_cast<int32_t>(WV);
    HEIGHT = static_cast<int32_t>(HV);
    return 0;
}

int32_t FAIL(std::string& MESSAGE, const std::string& TEXT) {
    MESSAGE = TEXT;
    return -1;
}

}  // namespace

int32_t PARSERENDERARGS(int ARGC, const char* const* ARGV, RENDERARGS& ARGS, std::string& MESSAGE) {
    int32_t HAVESEED = 0, HAVESIZE = 0, HAVESTEPS = 0, HAVEOUT = 0;
    ARGS = RENDERARGS{0.0, 0, 0, 0, std::string()};
    for (int K = 1; K < ARGC; K += 2) {
        const std::string NAME = ARGV[K];
        if (K + 1 >= ARGC) return FAIL(MESSAGE, "option " + NAME + " needs a value");
        const char* VALUE = ARGV[K + 1];
        int32_t* HAVE = nullptr;
        int32_t GOOD = 0;
        if (NAME == "--seed") {
            HAVE = &HAVESEED;
            GOOD = PARSESEED(VALUE, ARGS.SEED);
        } else if (NAME == "--size") {
            HAVE = &HAVESIZE;
            GOOD = PARSESIZE(VALUE, ARGS.WIDTH, ARGS.HEIGHT);
        } else if (NAME == "--steps") {
            HAVE = &HAVESTEPS;
            GOOD = PARSEWHOLE(VALUE, INT64_MAX / 10, ARGS.STEPS);
        } else if (NAME == "--out") {
            HAVE = &HAVEOUT;
            ARGS.OUTPATH = VALUE;
            GOOD = ARGS.OUTPATH.empty() ? -1 : 0;
        } else {
            return FAIL(MESSAGE, "unknown option " + NAME);
        }
        // Tested after the value was parsed, so a repeat is reported as such even when its value
        // is bad too.
        if (*HAVE != 0) return FAIL(MESSAGE, "option " + NAME + " given twice");
        *HAVE = -1;
        if (GOOD != 0) {
            if (NAME == "--size") return FAIL(MESSAGE, "bad --size " + std::string(VALUE) + ": want WxH, each 1 or more");
            if (NAME == "--steps") return FAIL(MESSAGE, "bad --steps " + std::string(VALUE) + ": want a whole number of 0 or more");
            if (NAME == "--seed") return FAIL(MESSAGE, "bad --seed " + std::string(VALUE) + ": want a finite number");
            return FAIL(MESSAGE, "bad --out: want a file name");
        }
    }
    if (HAVESEED == 0) return FAIL(MESSAGE, "missing --seed");
    if (HAVESIZE == 0) return FAIL(MESSAGE, "missing --size");
    if (HAVESTEPS == 0) return FAIL(MESSAGE, "missing --steps");
    if (HAVEOUT == 0) return FAIL(MESSAGE, "missing --out");
    return 0;
}
