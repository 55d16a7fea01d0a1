// Thread start.
//
// STARTTHREAD starts PROCEDURE(ARGUMENT) at once on a new thread with a stack
// of STACKSIZE bytes (0: the default, 1 MiB). Nothing ever waits for the
// thread; it ends when PROCEDURE returns (releasing its start record) or when
// the process ends. Returns an opaque non-null handle, or null when no thread
// was started.
//
// Implemented once, on POSIX threads (winpthreads in the MinGW-w64 build).
#pragma once
#include <cstdint>

using THREADPROCEDURE = void (*)(void* ARGUMENT);

void* STARTTHREAD(THREADPROCEDURE PROCEDURE, void* ARGUMENT, uint32_t STACKSIZE);
