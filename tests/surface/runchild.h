// Running a test program as a child process and collecting what it wrote.
//
// Implemented per platform (runchild_posix.cpp, runchild_win32.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CHILDRESULT {
    int32_t STARTED;   // -1 when the child ran, 0 when it could not be started
    int32_t EXITCODE;  // its exit code; -1 when it did not exit normally
    std::string OUTPUT;  // standard output, and standard error too when merged
    std::string ERRORS;  // standard error when not merged
};

// Runs PROGRAM with ARGUMENTS and waits for it. With MERGE -1 both streams
// go to one file in the order written.
CHILDRESULT RUNCHILD(const std::string& PROGRAM, const std::vector<std::string>& ARGUMENTS, int32_t MERGE);

// The path of the program NAME (without extension) that lies in the same
// folder as the running test program.
std::string SIBLINGPROGRAM(const std::string& NAME);
