// The error numbers of the program and their texts: what the canvas answers
// when it refuses, what the fault handlers end with, and what the abort
// report prints beside each number.
//
// Header only, in portable C++.
#pragma once
#include <cstdint>

// The canvas cannot be made: a width or height of 0 or less.
inline constexpr int32_t ERRORILLEGALCALL = 1;
// The canvas cannot be made: no memory for its block. It has no text.
inline constexpr int32_t ERROROUTOFMEMORY = 7;
// The caught fault signals.
inline constexpr int32_t ERRORINTERRUPTED = 9;
inline constexpr int32_t ERRORILLEGALINSTRUCTION = 10;
inline constexpr int32_t ERRORFLOATINGPOINT = 11;
inline constexpr int32_t ERRORSEGMENTATION = 12;
inline constexpr int32_t ERRORTERMINATION = 13;
inline constexpr int32_t ERRORABNORMALEND = 14;

// The source line at which the host raises the canvas's refusal.
inline constexpr int32_t CANVASREFUSEDLINE = 71;

struct ERRORTEXTENTRY {
    int32_t NUMBER;
    const char* TEXT;
};

constexpr ERRORTEXTENTRY ERRORTEXTS[] = {
    {ERRORILLEGALCALL, "illegal function call"},
    {ERRORINTERRUPTED, "\"interrupted\" signal"},
    {ERRORILLEGALINSTRUCTION, "\"illegal instruction\" signal"},
    {ERRORFLOATINGPOINT, "\"floating point error\" signal"},
    {ERRORSEGMENTATION, "\"segmentation violation\" signal"},
    {ERRORTERMINATION, "\"termination request\" signal"},
    {ERRORABNORMALEND, "\"abnormal termination\" signal"},
};

// The text of ERRORNUMBER, or null when it has none. Allocates nothing, so
// a fault handler may call it.
inline const char* FINDERRORTEXT(int32_t ERRORNUMBER) {
    for (const ERRORTEXTENTRY& ENTRY : ERRORTEXTS) {
        if (ENTRY.NUMBER == ERRORNUMBER) return ENTRY.TEXT;
    }
    return nullptr;
}
