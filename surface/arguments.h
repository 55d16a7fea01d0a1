// Command-line arguments.
//
// The argument list is stored once at process start (STOREARGUMENTS, called
// by STARTPROCESS) and never changes. COMMANDARG(0) is the program's name;
// COMMANDARG(n) for n >= 1 is the n-th argument after it; any n outside the
// list gives empty text. Main thread only.
//
// Implemented once, in portable C++.
#pragma once
#include <cstdint>
#include <string>

void STOREARGUMENTS(int ARGC, char** ARGV);
std::string COMMANDARG(int32_t N);
