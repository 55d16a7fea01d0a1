// Which stroke core this build has. The x86-64 core (SSE2, AVX2 chosen at
// run time) is built for x86-64 unless VELMORA_PORTABLE_CORE is defined; the
// portable core (plain C++, with NEON forms on arm64) for every other
// processor. The build (anim/CMakeLists.txt) picks the sources by the same
// rule and defines VELMORA_PORTABLE_CORE for every file where it picks the
// portable ones.
#pragma once

#if defined(__x86_64__) && !defined(VELMORA_PORTABLE_CORE)
#define VELMORA_X86CORE 1
#else
#define VELMORA_X86CORE 0
#endif
