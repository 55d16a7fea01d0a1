# The project's version, MAJOR.MINOR.PATCH from project(VERSION), for the
# programs: velmoraversion.h (res/velmoraversion.h.in) made once, in the
# library velmora_version that every program reading it links. The Windows
# version resource takes its numbers in four parts, the fourth 0.
set(VELMORA_VERSION_NUMBERS "")
foreach(PART MAJOR MINOR PATCH TWEAK)
  set(NUMBER "${PROJECT_VERSION_${PART}}")
  if(NUMBER STREQUAL "")
    set(NUMBER 0)
  endif()
  list(APPEND VELMORA_VERSION_NUMBERS ${NUMBER})
endforeach()
list(JOIN VELMORA_VERSION_NUMBERS ", " VELMORA_VERSION_NUMBERS)
set(VELMORA_VERSION_HEADER ${CMAKE_BINARY_DIR}/version/velmoraversion.h)
configure_file(${PROJECT_SOURCE_DIR}/res/velmoraversion.h.in ${VELMORA_VERSION_HEADER} @ONLY)
add_library(velmora_version INTERFACE)
target_include_directories(velmora_version INTERFACE ${CMAKE_BINARY_DIR}/version)
