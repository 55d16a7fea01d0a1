// How a paced display program answers a command line that asks for no
// drawing: --help, or options it refuses (PARSEHACKOPTIONS's OPTIONSHELP
// and OPTIONSBAD), for velmora (HACKX11) and velmora-wayland (HACKWAYLAND)
// alike.
//
// ANSWERHELP writes HACKUSAGE(PROGRAM) to standard output, flushes it and
// ends the process (ENDPROGRAM) with exit code 0; when any of it could not
// be written (a full disk, a pipe whose reader is gone) with exit code 2
// and nothing more said.
// ANSWERBADOPTIONS writes "NAME: MESSAGE" and a line feed (NAME being
// HACKNAME(PROGRAM)) to standard error and ends the process with exit code
// 2, whether or not the line could be written.
// FAILDISPLAYPROGRAM writes "NAME: TEXT" and a line feed to standard error
// in one write and ends the process with CODE: the one-line end of either
// program once it runs (no display, no compositor, a connection lost), from
// any thread. SAYDISPLAYPROGRAM writes the same line and returns.
// DISPLAYPROGRAMLINE makes that line in LINE (SIZE bytes, at least 16) and
// returns its length: always exactly one line feed, at its end; a TEXT too
// long to fit is cut at the start of a character and ends in "...", and a
// line feed or carriage return inside it becomes a space.
// ANSWERHELP and ANSWERBADOPTIONS ignore SIGPIPE first, so a closed pipe is a failed write, not the
// end by that signal. Main thread, before any other thread writes.
#pragma once
#include <cstddef>
#include <cstdint>

[[noreturn]] void ANSWERHELP(int32_t PROGRAM);
[[noreturn]] void ANSWERBADOPTIONS(int32_t PROGRAM, const char* MESSAGE);
[[noreturn]] void FAILDISPLAYPROGRAM(int32_t PROGRAM, int32_t CODE, const char* TEXT);
void SAYDISPLAYPROGRAM(int32_t PROGRAM, const char* TEXT);
size_t DISPLAYPROGRAMLINE(char* LINE, size_t SIZE, int32_t PROGRAM, const char* TEXT);
