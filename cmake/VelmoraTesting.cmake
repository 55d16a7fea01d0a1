# velmora_add_gtest(TARGET SOURCES... [LIBS libs...])
#
# A GoogleTest program. Natively each test case becomes its own CTest test;
# in the web build each runs under Node; in the Windows build the whole program is one CTest test run under Wine,
# which saves a Wine start per case, and its result is the exit code that
# Windows records, read through saverprobe (see tests/host/win32/run_windows_test.sh).
# Each case carries the program's name as its label, so a preset can leave
# out a whole program, and a timeout, so that a case whose loop never ends
# fails rather than holds the test command up.
function(velmora_add_gtest TARGET)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${TARGET} ${ARG_SOURCES})
  target_link_libraries(${TARGET} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(EMSCRIPTEN)
    # Run under Node (the toolchain's emulator), with memory for any canvas.
    target_link_options(${TARGET} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648)
  endif()
  if(WIN32)
    add_test(NAME ${TARGET}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/host/win32/run_windows_test.sh $<TARGET_FILE:saverprobe> $<TARGET_FILE:${TARGET}>)
    set_tests_properties(${TARGET} PROPERTIES TIMEOUT 1200)
  else()
    gtest_discover_tests(${TARGET} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${TARGET} TIMEOUT 600)
  endif()
endfunction()

# A cross build (the arm64 preset) holds its pictures and its package to
# those of a native optimised build of the same sources: VELMORA_NATIVE_BUILD
# names that build's folder, which must have been built first.
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  set(VELMORA_NATIVE_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "Native optimised build whose renders and package a cross build must equal")
endif()
