// Replacing a file by a new one so that nothing is lost or seen half-made:
// the new content goes to a temporary file created beside the target, and
// is renamed over the target only when every byte is written and flushed.
//
// Contract:
// - One replacement per process, made by one thread: CATCHINTERRUPTS, then
//   OPENREPLACEMENT, WRITEREPLACEMENT as often as needed, and either
//   FINISHREPLACEMENT or DROPREPLACEMENT.
// - CATCHINTERRUPTS: from then on an interruption (on POSIX every signal
//   whose default action ends the process and that can be caught, but the
//   faults SIGILL, SIGFPE, SIGSEGV, SIGBUS and SIGABRT and the two ignored
//   below: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
//   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGSYS, SIGTRAP, SIGPWR, SIGSTKFLT
//   and SIGRTMIN to SIGRTMAX; on Windows Ctrl+C, Ctrl+Break or the console
//   closing) removes the temporary file
//   if there is one, writes LEAD + the interruption's name + TAIL as one
//   line on standard error and ends the process: on POSIX it dies of the
//   signal (a shell shows 128 + its number), on Windows it exits with 130
//   for Ctrl+C and Ctrl+Break, 129 for the console closing. A signal that
//   the process was started with ignored stays ignored. SIGPIPE and SIGXFSZ
//   are ignored, so that a write to a pipe without a reader or beyond the
//   file size limit fails and is reported as a failed write. Once
//   FINISHREPLACEMENT has renamed the file, interruptions wait until the
//   process ends, so a run that put its file in place ends with 0.
// - OPENREPLACEMENT refuses a TARGET that exists and is not a regular file (a
//   folder, a device, a pipe), and one that the final rename would not be
//   allowed to replace (POSIX: another user's entry in a sticky folder).
//   Then it creates the temporary file, exclusively:
//   a name that exists in any form, a symbolic link included, is never opened
//   but skipped for the next name, from TEMPPATHBESIDE(TARGET, FIRSTNONCE) on.
//   A file that replaces TARGET gets TARGET's permission bits (POSIX); a new
//   one those of any new file, 0666 less the umask. A symbolic link named
//   TARGET is replaced by the file, never written through.
// - Every procedure returns 0, or -1 with a one-line MESSAGE naming the path
//   and the system's own text for the error; after a failure the temporary
//   file is gone and TARGET is as it was.
//
// Implemented per platform (filereplace_posix.cpp, filereplace_win32.cpp).
#pragma once
#include <cstdint>
#include <string>

void CATCHINTERRUPTS(const std::string& LEAD, const std::string& TAIL);
int32_t OPENREPLACEMENT(const std::string& TARGET, uint64_t FIRSTNONCE, std::string& MESSAGE);
int32_t WRITEREPLACEMENT(const void* BYTES, uint64_t COUNT, std::string& MESSAGE);
int32_t FINISHREPLACEMENT(std::string& MESSAGE);
void DROPREPLACEMENT();

// A nonce that differs between processes and between runs: the first one for
// OPENREPLACEMENT.
uint64_t FRESHNONCE();

// The path of the temporary file while there is one, else empty.
std::string REPLACEMENTTEMPPATH();
