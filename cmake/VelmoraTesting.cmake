# velmora_add_gtest(TARGET SOURCES... [LIBS libs...])
#
# A GoogleTest program. Natively each test case becomes its own CTest test;
# in the Windows build the whole program is one CTest test run under Wine,
# which saves a Wine start per case, and its result is the exit code that
# Windows records, read through saverprobe (see tests/host/win32/run_windows_test.sh).
function(velmora_add_gtest TARGET)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${TARGET} ${ARG_SOURCES})
  target_link_libraries(${TARGET} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${TARGET}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/host/win32/run_windows_test.sh $<TARGET_FILE:saverprobe> $<TARGET_FILE:${TARGET}>)
  else()
    gtest_discover_tests(${TARGET} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
