// The saver's mode, chosen from the command line.
//
// CHOOSEMODE takes the first argument as given and lowers it (LOWERCASE):
// "/c" is a settings request, and so is any "/c:..." (the form in which the
// Screen Saver Settings page passes its own window); "/p" is the preview;
// every other text, the empty one included, runs full screen.
//
// PREVIEWHANDLE reads the second argument of "/p" (PARSENUMBER), rounds it
// to the nearest integer with ties to even as a signed 64-bit value and
// keeps its low 32 bits; a value outside the signed 64-bit range, a NaN and
// a text that holds no number give 0, the null handle.
//
// Portable: no platform call.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int32_t MODEFULLSCREEN = 0;
constexpr int32_t MODESETTINGS = 1;
constexpr int32_t MODEPREVIEW = 2;

int32_t CHOOSEMODE(std::string_view FIRSTARGUMENT);
uint32_t PREVIEWHANDLE(std::string_view SECONDARGUMENT);
