# Cross toolchain: arm64 Linux programs built with Debian's cross compiler
# (g++-aarch64-linux-gnu) against the arm64 libraries that Debian's
# multiarch installs beside the native ones (libx11-dev:arm64,
# libxext-dev:arm64, libwayland-dev:arm64). CTest runs the programs under qemu-aarch64, which
# finds the arm64 loader and C library below the cross compiler's root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VELMORA_CROSS_TRIPLET aarch64-linux-gnu)
find_program(CMAKE_CXX_COMPILER ${VELMORA_CROSS_TRIPLET}-g++)
find_program(CMAKE_C_COMPILER ${VELMORA_CROSS_TRIPLET}-gcc)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "the arm64 cross compiler is missing: install g++-aarch64-linux-gnu (bash tools/install-deps.sh arm64)")
endif()

# pkg-config reads the arm64 libraries' descriptions (wayland-client), and
# the architecture-free ones (wayland-protocols), never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VELMORA_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# Headers in /usr/include and its arm64 folder, libraries in the arm64
# multiarch folders; programs are the machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE ${VELMORA_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH /usr/${VELMORA_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The loader and the C library must come from the same build of the C
# library. The library root gives the cross compiler's loader; its C library
# is put first on the programs' library path, because the loader's cache
# (the machine's own) names the multiarch C library of libc6:arm64, which the
# arm64 X11 packages bring and which may be another build.
find_program(VELMORA_QEMU qemu-aarch64)
if(VELMORA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_QEMU} -L /usr/${VELMORA_CROSS_TRIPLET}
      -E LD_LIBRARY_PATH=/usr/${VELMORA_CROSS_TRIPLET}/lib)
endif()
