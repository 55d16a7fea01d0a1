# Run by CPack between the install into its staging folder and the package
# (CPACK_PRE_BUILD_SCRIPTS): with SOURCE_DATE_EPOCH set, every file and
# folder there takes that time, so that no time of the build folder (older
# than the commit, or newer) reaches a package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    RESULT_VARIABLE VELMORA_TOUCHED)
  if(NOT VELMORA_TOUCHED EQUAL 0)
    message(FATAL_ERROR "the package's files could not take the time SOURCE_DATE_EPOCH")
  endif()
endif()
