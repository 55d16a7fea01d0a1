// The command line of velmora-render:
//     velmora-render --seed S --size WxH --steps N --out FILE.bmp
// S is a finite decimal number (only its whole part seeds the generator),
// W and H are whole numbers of 1 or more, N a whole number of 0 or more.
// Every option is required, each once.
#pragma once
#include <cstdint>
#include <string>

struct RENDERARGS {
    double SEED;
    int32_t WIDTH;
    int32_t HEIGHT;
    int64_t STEPS;
    std::string OUTPATH;
};

// 0 with ARGS filled, or -1 with a one-line MESSAGE saying what is wrong.
int32_t PARSERENDERARGS(int ARGC, const char* const* ARGV, RENDERARGS& ARGS, std::string& MESSAGE);
