// The command line of velmora-render:
//     velmora-render --seed S --size WxH --steps N --out FILE.bmp
//     velmora-render --help        (or -h)
// S is a decimal number (PARSESEED): an optional sign, digits with an optional fraction,
// and an optional exponent (42, -7.5, .5, 1e6), no blanks before or after;
// once rounded to the nearest double its magnitude is below 2^63, and only
// its whole part seeds the generator. W and H are whole numbers of 1 or more
// (the size of the BMP file is checked by MAKEBMPHEADER), N a whole number
// from 0 to STEPSLIMIT, FILE a name ending in .bmp in any case or one
// without an extension. Every option is required, each once; --help or -h
// in the place of an option asks for RENDERUSAGE instead; an argument that
// is no option where an option belongs is refused as unexpected.
#pragma once
#include <cstdint>
#include <string>

#include "optionvalues.h"

struct RENDERARGS {
    double SEED;
    int32_t WIDTH;
    int32_t HEIGHT;
    int64_t STEPS;
    std::string OUTPATH;
    int32_t WANTSHELP;  // -1: --help or -h was given, nothing else is filled
};

// The text that --help prints: every option with its rule, the way the file
// is written, and the exit codes.
extern const char RENDERUSAGE[];

// 0 with ARGS filled, or -1 with a one-line MESSAGE saying what is wrong.
int32_t PARSERENDERARGS(int ARGC, const char* const* ARGV, RENDERARGS& ARGS, std::string& MESSAGE);
