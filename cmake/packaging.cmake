# Installation and packages: a .deb from the native build, a .zip from the
# Windows build.
include(GNUInstallDirs)

set(ODDRUN_MAINTAINER "The oddrun developers <oddrun-maintainers@users.noreply.localhost>"
    CACHE STRING "Package maintainer, as \"Name <address>\"")

if(WIN32)
  install(TARGETS oddrun RUNTIME DESTINATION .)
  install(FILES doc/README-windows.txt DESTINATION . RENAME README.txt)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS oddrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian wants manual pages, the changelog and the copyright compressed
  # or in place exactly so; gzip -n keeps the archive reproducible.
  set(doc_out ${PROJECT_BINARY_DIR}/doc)
  add_custom_command(OUTPUT ${doc_out}/oddrun.1.gz ${doc_out}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_out}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/oddrun.1 > ${doc_out}/oddrun.1.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/changelog > ${doc_out}/changelog.Debian.gz
    DEPENDS doc/oddrun.1 doc/changelog
    COMMENT "Compressing the manual page and changelog")
  add_custom_target(oddrun_docs ALL DEPENDS ${doc_out}/oddrun.1.gz ${doc_out}/changelog.Debian.gz)
  install(FILES ${doc_out}/oddrun.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${doc_out}/changelog.Debian.gz doc/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ODDRUN_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_STRIP_FILES ON)
endif()

set(CPACK_PACKAGE_NAME oddrun)
set(CPACK_PACKAGE_VENDOR "The oddrun developers")
set(CPACK_PACKAGE_CONTACT "${ODDRUN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paced transcript of numbers on the console")
set(CPACK_PACKAGE_DESCRIPTION "oddrun writes the numbers 1, 21, 2, 23, and so on up to 15, 49 to
standard output, one a line, pausing one second after each number before
its line end, and exits with status 0. It takes no options and ignores its
arguments. On a terminal each number shows before its pause.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
include(CPack)
