# Cross toolchain: 64-bit Windows programs built with MinGW-w64 on Debian.
# The -posix compiler variant is required: the -win32 one has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELMORA_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER ${VELMORA_MINGW_PREFIX}-g++-posix)
find_program(CMAKE_C_COMPILER ${VELMORA_MINGW_PREFIX}-gcc-posix)
find_program(CMAKE_RC_COMPILER ${VELMORA_MINGW_PREFIX}-windres)
if(NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
  message(FATAL_ERROR "MinGW-w64 not found: install g++-mingw-w64-x86-64 (needs ${VELMORA_MINGW_PREFIX}-g++-posix and -windres)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${VELMORA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# CTest runs the Windows test programs under Wine.
find_program(VELMORA_WINE wine)
if(VELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_WINE})
endif()
