# What `cmake --install` puts on a machine, and the Debian package made of it
# (`cpack -G DEB` in the build folder). Only the three programs and what a
# desktop needs to show them are installed: no libraries, tests or benchmarks.
include(GNUInstallDirs)

# One id for the desktop entry, the AppStream component and the icon.
set(TARNWICK_APP_ID uk.tarnwick.Tarnwick)
set(_tarnwick_pkg ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS tarnwick tarnwick-demo tarnwick-service
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_tarnwick_pkg}/${TARNWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_tarnwick_pkg}/${TARNWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_tarnwick_pkg}/icons/hicolor/scalable/apps/${TARNWICK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(_size 48x48 128x128 256x256)
  install(FILES ${_tarnwick_pkg}/icons/hicolor/${_size}/apps/${TARNWICK_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}/apps)
endforeach()
# The plate font is built into the programs, and its licence travels with it.
install(FILES ${_tarnwick_pkg}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)

set(TARNWICK_PACKAGE_MAINTAINER "Tarnwick maintainers <maintainers@tarnwick.invalid>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARNWICK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find personalised UK number plates that read as a word")
# The long description, as Debian wants it: lines under 80 columns, "." for a blank line.
set(CPACK_PACKAGE_DESCRIPTION [=[
Tarnwick searches personalised UK vehicle registrations that read as a word
or a name, by budget, vehicle age and how loosely the plate may read, and
shows where each plate is offered and for how much.
.
The package holds the client (tarnwick), which runs a built-in demo
service with made-up data until it is given a service of its own;
tarnwick-demo, the same as "tarnwick --demo"; and the demo service alone
(tarnwick-service).]=])
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNWICK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first request is made rather than linked, so the computed
# dependencies cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.84)")
# Not linked, but used: the window's fonts (plain text and the emoji in the tab
# captions), the demo service's word list, and the certificates that HTTPS needs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-noto-color-emoji, wbritish, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(TARNWICK_BUILD_TESTS)
  # Builds the package from this build tree and checks what is in it.
  add_test(NAME package_contents
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check-package.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package_contents PROPERTIES TIMEOUT 300 LABELS packaging)
endif()
