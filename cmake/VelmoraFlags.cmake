# Compile flags shared by every target of the project.
#
# The pictures depend on exact IEEE double arithmetic: no fused multiply-add
# contraction, no fast-math, SSE2 doubles on x86-64 (never the x87 stack).
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(CMAKE_CXX_FLAGS MATCHES "fast-math")
  message(FATAL_ERROR "-ffast-math changes the pictures; remove it")
endif()

# Sanitizer builds: VELMORA_SANITIZE is "address" (ASan + UBSan) or "thread".
set(VELMORA_SANITIZE "" CACHE STRING "address, thread or empty")
if(VELMORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VELMORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VELMORA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VELMORA_SANITIZE must be address, thread or empty")
endif()

if(WIN32)
  # One self-contained executable: no MinGW runtime DLLs beside the .scr.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

if(EMSCRIPTEN)
  # The web build uses WebAssembly SIMD128 (the stroke's listing, two points
  # at a time) and the conversions from floats that saturate instead of
  # trapping, which every browser with SIMD128 has.
  add_compile_options(-msimd128 -mnontrapping-fptoint)
  add_link_options(-msimd128 -mnontrapping-fptoint)
  # emcc's link runs Node scripts that need Debian's Node modules (acorn):
  # every link gets NODE_PATH, so that a plain cmake --build finds them
  # whatever the shell holds, not only a build with the preset's environment.
  set(VELMORA_NODE_PATH "/usr/share/nodejs" CACHE PATH "Node modules for emcc's link")
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VELMORA_NODE_PATH})
endif()
