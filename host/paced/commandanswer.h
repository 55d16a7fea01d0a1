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
// any thread.
// ANSWERHELP and ANSWERBADOPTIONS ignore SIGPIPE first, so a closed pipe is a failed write, not the
// end by that signal. Main thread, before any other thread writes.
#pragma once
#include <cstdint>

[[noreturn]] void ANSWERHELP(int32_t PROGRAM);
[[noreturn]] void ANSWERBADOPTIONS(int32_t PROGRAM, const char* MESSAGE);
[[noreturn]] void FAILDISPLAYPROGRAM(int32_t PROGRAM, int32_t CODE, const char* TEXT);
