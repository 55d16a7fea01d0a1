# Installing velmora and velmora-render, and their Debian and RPM packages.
#
# Everything lies below the install prefix in GNUInstallDirs' folders, so
# `cmake --install BUILD --prefix P` and DESTDIR both hold. The packages
# (`cpack -G DEB` or `cpack -G RPM` in a build folder) install below /usr,
# where Debian's, Fedora's and openSUSE's xscreensaver look. Their
# architecture follows the target processor, not the machine that builds
# it, so a cross build names its own. With SOURCE_DATE_EPOCH set (and a
# fixed umask, as tools/dist.sh gives them) both are the same bytes on
# every run.
include(GNUInstallDirs)

# The licence under which Velmora is given, as an SPDX expression: every
# package and the bill of materials read it from here. Choosing one is the
# owner's; until then it is SPDX's "no assertion".
set(VELMORA_LICENSE NOASSERTION CACHE STRING "Velmora's licence, an SPDX licence expression")

# velmora_install_manual(NAME SECTION): the page NAME.in of the source
# folder, with the project's version filled in, installed gzipped (as Debian
# keeps manual pages) into manSECTION.
find_program(VELMORA_GZIP gzip REQUIRED)
function(velmora_install_manual NAME SECTION)
  set(PAGE ${CMAKE_CURRENT_BINARY_DIR}/${NAME})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${NAME}.in ${PAGE} @ONLY)
  set(ZIPPED ${PAGE}.gz)
  # -n: no name or time stamp inside, so the same page gives the same bytes.
  add_custom_command(OUTPUT ${ZIPPED}
    COMMAND ${VELMORA_GZIP} -9nc ${PAGE} > ${ZIPPED}
    DEPENDS ${PAGE} VERBATIM)
  string(MAKE_C_IDENTIFIER "manual_${NAME}" TARGET)
  add_custom_target(${TARGET} ALL DEPENDS ${ZIPPED})
  install(FILES ${ZIPPED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${SECTION})
endfunction()

if(WIN32)
  return()
endif()

# The package's own documents, where Debian wants them.
set(VELMORA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/velmora)
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(VELMORA_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${VELMORA_CHANGELOG}
  COMMAND ${VELMORA_GZIP} -9nc ${CMAKE_BINARY_DIR}/changelog > ${VELMORA_CHANGELOG}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog VERBATIM)
add_custom_target(velmora_changelog ALL DEPENDS ${VELMORA_CHANGELOG})
# The copyright file states the licence, as Debian's packages do.
configure_file(${PROJECT_SOURCE_DIR}/res/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${VELMORA_CHANGELOG} DESTINATION ${VELMORA_DOCDIR})

# Debian's name for the target processor.
set(VELMORA_DEBIAN_ARCHITECTURES "x86_64=amd64;AMD64=amd64;aarch64=arm64;arm64=arm64;i686=i386;i386=i386;armv7l=armhf")
set(VELMORA_DEBIAN_ARCHITECTURE "")
foreach(PAIR ${VELMORA_DEBIAN_ARCHITECTURES})
  string(REPLACE "=" ";" PAIR "${PAIR}")
  list(GET PAIR 0 PROCESSOR)
  list(GET PAIR 1 ARCHITECTURE)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL PROCESSOR)
    set(VELMORA_DEBIAN_ARCHITECTURE ${ARCHITECTURE})
  endif()
endforeach()
if(VELMORA_DEBIAN_ARCHITECTURE STREQUAL "")
  find_program(VELMORA_DPKG dpkg)
  if(VELMORA_DPKG)
    execute_process(COMMAND ${VELMORA_DPKG} --print-architecture
      OUTPUT_VARIABLE VELMORA_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()

set(CPACK_GENERATOR DEB RPM)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <velmora@velmora.app>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velmora.app")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ribbons on white, a screen saver for XScreenSaver and Wayland")
# The summary above is the first line; each line here gets the leading
# blank of Debian's form.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora lets a single pen wander over a white screen, drawing a ribbon: a
black spine with a band of colour on its right that fades into whatever
lies beneath. When the pen runs into a spine or off the screen, a new one
branches off an earlier ribbon at a right angle.
.
This package holds velmora, the display program, with its settings for
xscreensaver-settings; velmora-wayland, the same ribbons as a screen saver
for swayidle or a live wallpaper on Wayland desktops; and velmora-render,
which writes the picture of a seed to a BMP file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VELMORA_DEBIAN_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries that the binaries link: dpkg-shlibdeps reads them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)

# The RPM: the same files, velmora-VERSION-1.ARCH.rpm. rpmbuild writes the
# libraries' Requires itself, by soname, as both families name them. The
# folders that the system's own packages hold stay theirs. rpmbuild's own
# steps after the install (strip, compress, build ids) are left out: CPack
# has stripped the programs with the target's strip, and the manual pages
# are gzipped already. Its times come from SOURCE_DATE_EPOCH, and its build
# host is a fixed name, so that a rebuild gives the same bytes.
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_LICENSE ${VELMORA_LICENSE})
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Graphics")
set(CPACK_RPM_PACKAGE_URL ${CPACK_PACKAGE_HOMEPAGE_URL})
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# RPM's summary starts with a capital letter, Debian's need not.
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 0 1 VELMORA_FIRST)
string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 1 -1 VELMORA_REST)
string(TOUPPER "${VELMORA_FIRST}" VELMORA_FIRST)
set(CPACK_RPM_PACKAGE_SUMMARY "${VELMORA_FIRST}${VELMORA_REST}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/libexec ${CMAKE_INSTALL_PREFIX}/share/man
  /usr/share/man /usr/share/man/man1 /usr/share/man/man6)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define __os_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none
%define _buildhost reproducible
%define source_date_epoch_from_changelog 0
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1")
# Its changelog points to the package's own, and takes the date of its
# newest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/res/debian/changelog.in VELMORA_NEWEST REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE ".*  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) .*" "\\1 \\3 \\2 \\4"
  VELMORA_NEWEST "${VELMORA_NEWEST}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_BINARY_DIR}/rpm-changelog)
file(WRITE ${CPACK_RPM_CHANGELOG_FILE} "* ${VELMORA_NEWEST} ${CPACK_PACKAGE_CONTACT} - ${PROJECT_VERSION}-1
- Velmora ${PROJECT_VERSION}: the changes are in /usr/share/doc/velmora/changelog.gz.
")
# The Arch package's build file, its tarball's checksum left for
# tools/dist.sh to fill in.
set(VELMORA_TARBALL_SHA256 @VELMORA_TARBALL_SHA256@)
configure_file(${PROJECT_SOURCE_DIR}/res/arch/PKGBUILD.in ${CMAKE_BINARY_DIR}/PKGBUILD.in @ONLY)

set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/VelmoraPackageTimes.cmake)
# Only the project's own files; nothing of GoogleTest.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
