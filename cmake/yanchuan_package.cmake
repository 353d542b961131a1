# The Debian package: `cpack` in a build tree makes yanchuan_VERSION_ARCH.deb
# of what `cmake --install` installs, its dependencies found by dpkg-shlibdeps.
set(YANCHUAN_MAINTAINER "yanchuan maintainers <maintainers@yanchuan.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yanchuan)
set(CPACK_PACKAGE_CONTACT "${YANCHUAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "high-frequency lottery draws, forecasts and kill logs")
set(CPACK_PACKAGE_DESCRIPTION
    "Yanchuan reads the newest draws of six high-frequency lotteries from their\n"
    "results pages, shows them in a table per lottery and writes a forecast for\n"
    "the coming period into each lottery's kill log. A one-second clock runs the\n"
    "reads and forecasts in step with each lottery's timetable. The package holds\n"
    "the Qt window, a headless front end and a local draw simulator.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# A umask of 002 would otherwise leave group-writable folders in the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian wants the copyright and a compressed changelog in the package's
# documentation folder; gzip -n keeps the file the same from build to build.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(YANCHUAN_DEB_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
string(TIMESTAMP YANCHUAN_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.Debian.in ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME yanchuan)

include(CPack)
