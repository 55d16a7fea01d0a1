# Wayland's client library and the protocol code of velmora-wayland and its
# tests, made by wayland-scanner at build time from XML descriptions.
#
# velmora_wayland_protocol(TARGET XML): adds to the static library TARGET
# the interface code of the protocol described in XML, and puts its client
# header, named after the file (xdg-shell.xml: xdg-shell-client-protocol.h),
# on TARGET's public include path.
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(WAYLANDCLIENT IMPORTED_TARGET wayland-client)
  pkg_check_modules(WAYLANDPROTOCOLS wayland-protocols)
  pkg_get_variable(WAYLANDPROTOCOLSDIR wayland-protocols pkgdatadir)
endif()
find_program(WAYLANDSCANNER wayland-scanner)
if(WAYLANDCLIENT_FOUND AND WAYLANDPROTOCOLS_FOUND AND WAYLANDSCANNER)
  set(VELMORA_WAYLAND ON)
else()
  set(VELMORA_WAYLAND OFF)
endif()

function(velmora_wayland_protocol TARGET XML)
  get_filename_component(NAME ${XML} NAME_WE)
  set(OUT ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${OUT})
  add_custom_command(OUTPUT ${OUT}/${NAME}-client-protocol.h
    COMMAND ${WAYLANDSCANNER} client-header ${XML} ${OUT}/${NAME}-client-protocol.h
    DEPENDS ${XML} VERBATIM)
  add_custom_command(OUTPUT ${OUT}/${NAME}-protocol.c
    COMMAND ${WAYLANDSCANNER} private-code ${XML} ${OUT}/${NAME}-protocol.c
    DEPENDS ${XML} VERBATIM)
  target_sources(${TARGET} PRIVATE ${OUT}/${NAME}-client-protocol.h ${OUT}/${NAME}-protocol.c)
  target_include_directories(${TARGET} PUBLIC ${OUT})
endfunction()
