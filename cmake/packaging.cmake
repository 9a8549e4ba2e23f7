# Installation and packages: a .deb from the native build, a .zip from the
# Windows build. Both are reproducible: their file times come from
# SOURCE_DATE_EPOCH (the last commit's time when it is not set), their
# members are in a fixed order, and the programs in them are stripped.
include(GNUInstallDirs)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ODDRUN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE ODDRUN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(NOT ODDRUN_SOURCE_DATE_EPOCH)
    set(ODDRUN_SOURCE_DATE_EPOCH 1797724800)  # no git: the release's date, 2026-12-20
  endif()
endif()

set(doc_out ${PROJECT_BINARY_DIR}/doc)
configure_file(doc/changelog.in ${doc_out}/changelog @ONLY)
if(WIN32)
  # Text files for Windows users, with Windows line ends.
  configure_file(doc/README-windows.txt ${doc_out}/README.txt NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${doc_out}/LICENSE.txt NEWLINE_STYLE CRLF)
  install(TARGETS oddrun RUNTIME DESTINATION .)
  install(FILES ${doc_out}/README.txt ${doc_out}/LICENSE.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  install(TARGETS oddrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian wants manual pages and the changelog compressed; gzip -n keeps
  # no name or time in them.
  add_custom_command(OUTPUT ${doc_out}/oddrun.1.gz ${doc_out}/changelog.Debian.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/oddrun.1 > ${doc_out}/oddrun.1.gz
    COMMAND gzip -9nc ${doc_out}/changelog > ${doc_out}/changelog.Debian.gz
    DEPENDS doc/oddrun.1 ${doc_out}/changelog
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
set(CPACK_STRIP_FILES ON)
# Read by cpack when it packs; see cmake/cpack-*.cmake.
set(CPACK_ODDRUN_SOURCE_DATE_EPOCH "${ODDRUN_SOURCE_DATE_EPOCH}")
set(CPACK_ODDRUN_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-options.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-packed.cmake)
include(CPack)
