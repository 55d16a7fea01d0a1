// The texts that a command-line program owes its caller, such as its help
// or a one-line error, written so that a failure to write them is seen:
// neither fatal (a pipe whose reader is gone) nor silent (a full disk).
//
// IGNOREBROKENPIPES ignores SIGPIPE where there is one, so that a write
// into a pipe without a reader fails with EPIPE instead of ending the
// process by the signal. Call it before anything is written.
// WRITEWHOLETEXT writes TEXT to STREAM and flushes STREAM: 0, or -1 when
// this write, an earlier one into STREAM or the flush failed (errno then
// tells why, when the failure was this call's).
//
// Portable.
#pragma once
#include <cstdint>
#include <cstdio>

void IGNOREBROKENPIPES();
int32_t WRITEWHOLETEXT(std::FILE* STREAM, const char* TEXT);
