# Installation and packages, for the top-level build only (ODDRUN_INSTALL).
#
# Two components: oddrun_program (the program, its manual page and
# documents) and oddrun_development (the headers, the static library, its
# CMake package and pkg-config file). The native build packs each into a
# .deb of its own, oddrun and liboddrun-dev; the Windows build packs the
# program into a .zip. All of them are reproducible: their file times come
# from SOURCE_DATE_EPOCH (the last commit's time when it is not set, the
# release date without git), their members are in a fixed order, and the
# binaries in them are stripped.

# Sets `out` to the days from 1970-01-01 to `date` (YYYY-MM-DD), in the
# proleptic Gregorian calendar (the days-from-civil algorithm, in eras of
# 400 years from March 0000, so that a leap day ends its year).
function(oddrun_days_from_civil date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "ODDRUN_RELEASE_DATE must be YYYY-MM-DD, not ${date}")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month_from_march "${month} + 9")
  else()
    math(EXPR month_from_march "${month} - 3")
  endif()
  math(EXPR year_of_era "${year} % 400")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "(${year} / 400) * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# Debian-like systems keep libraries in a multiarch folder, where the
# pkg-config and CMake search paths of that system look.
if(NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
      "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The release date as seconds since 1970, from ODDRUN_RELEASE_DATE.
oddrun_days_from_civil(${ODDRUN_RELEASE_DATE} ODDRUN_RELEASE_EPOCH)
math(EXPR ODDRUN_RELEASE_EPOCH "${ODDRUN_RELEASE_EPOCH} * 86400")
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set; the caller's
# value is put back after (an empty one still counts as set).
set(caller_had_epoch OFF)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(caller_had_epoch ON)
  set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${ODDRUN_RELEASE_EPOCH})
string(TIMESTAMP ODDRUN_RELEASE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP check "%Y-%m-%d" UTC)
if(caller_had_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
if(NOT check STREQUAL ODDRUN_RELEASE_DATE)
  message(FATAL_ERROR "the release date ${ODDRUN_RELEASE_DATE} came out as ${check}")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ODDRUN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE ODDRUN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(NOT ODDRUN_SOURCE_DATE_EPOCH)
    set(ODDRUN_SOURCE_DATE_EPOCH ${ODDRUN_RELEASE_EPOCH})
  endif()
endif()

# The changelog holds an entry per release, the newest first, which must be
# this version's; its date and maintainer are configured in.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog.in changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^oddrun \\(${PROJECT_VERSION}-1\\) ")
  message(FATAL_ERROR "doc/changelog.in begins \"${changelog_top}\", not with an entry for "
    "${PROJECT_VERSION}: add one (CONTRIBUTING.md, Releasing)")
endif()
set(doc_out ${PROJECT_BINARY_DIR}/doc)
configure_file(doc/changelog.in ${doc_out}/changelog @ONLY)
configure_file(doc/oddrun.1.in ${doc_out}/oddrun.1 @ONLY)

# The library's package: headers under include/oddrun/ (callers write
# #include <oddrun/console/console.h>, with include/ on their path), the
# static library (liboddrund.a from a Debug build), an exported CMake
# package in the oddrun:: namespace with its version file, and oddrun.pc.
set(ODDRUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/oddrun)
install(TARGETS oddrun_lib EXPORT oddrunTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT oddrun_development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT oddrun_development)
install(EXPORT oddrunTargets NAMESPACE oddrun:: DESTINATION ${ODDRUN_CMAKE_DIR}
  COMPONENT oddrun_development)
configure_package_config_file(cmake/oddrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/oddrunConfig.cmake INSTALL_DESTINATION ${ODDRUN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oddrunConfig.cmake
  ${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  DESTINATION ${ODDRUN_CMAKE_DIR} COMPONENT oddrun_development)
# The .pc finds its prefix from where it lies, so the same file serves any
# install prefix and the packages. A Debug build's is oddrund.pc, naming
# its liboddrund, so that Debug and Release installed into one prefix each
# keep theirs: pkg-config oddrun or oddrund.
file(RELATIVE_PATH ODDRUN_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" ODDRUN_PC_PREFIX "${ODDRUN_PC_PREFIX}")
set(ODDRUN_PC_LIBS "-l$<TARGET_LINKER_FILE_BASE_NAME:oddrun_lib>")
if(WIN32)
  string(APPEND ODDRUN_PC_LIBS " -lwinmm")
endif()
set(oddrun_pc_name oddrun$<$<CONFIG:Debug>:d>.pc)
configure_file(cmake/oddrun.pc.in ${PROJECT_BINARY_DIR}/oddrun.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${oddrun_pc_name}
  INPUT ${PROJECT_BINARY_DIR}/oddrun.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${oddrun_pc_name}
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT oddrun_development)

if(WIN32)
  # The program's manifest and version resource.
  enable_language(RC)
  configure_file(cmake/oddrun.rc.in ${PROJECT_BINARY_DIR}/oddrun.rc @ONLY)
  target_sources(oddrun PRIVATE ${PROJECT_BINARY_DIR}/oddrun.rc)
  set_source_files_properties(${PROJECT_BINARY_DIR}/oddrun.rc PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/oddrun.exe.manifest)
  # The .zip's name, which README.txt states too.
  set(ODDRUN_ZIP_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
  # Text files for Windows users, with Windows line ends.
  configure_file(doc/README-windows.txt ${doc_out}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${doc_out}/LICENSE.txt NEWLINE_STYLE CRLF)
  # The notices of the runtime parts linked statically into the .exe.
  configure_file(doc/THIRD-PARTY-NOTICES.txt ${doc_out}/THIRD-PARTY-NOTICES.txt @ONLY
    NEWLINE_STYLE CRLF)
  set(windows_docs ${doc_out}/README.txt ${doc_out}/LICENSE.txt ${doc_out}/THIRD-PARTY-NOTICES.txt)
  # Installed into a prefix (a mingw sysroot, say), the program goes to
  # bin/ and its documents to share/doc/oddrun/, beside include/ and lib/.
  install(TARGETS oddrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT oddrun_program)
  install(FILES ${windows_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT oddrun_program)
  # The .zip holds the program and its documents side by side in one folder,
  # from a component of its own that only cpack installs.
  install(TARGETS oddrun RUNTIME DESTINATION . COMPONENT oddrun_zip EXCLUDE_FROM_ALL)
  install(FILES ${windows_docs} DESTINATION . COMPONENT oddrun_zip EXCLUDE_FROM_ALL)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${ODDRUN_ZIP_NAME})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};oddrun;oddrun_zip;/")
else()
  install(TARGETS oddrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT oddrun_program)
  # Debian wants manual pages and the changelog compressed; gzip -n keeps
  # no name or time in them.
  add_custom_command(OUTPUT ${doc_out}/oddrun.1.gz ${doc_out}/changelog.Debian.gz
    COMMAND gzip -9nc ${doc_out}/oddrun.1 > ${doc_out}/oddrun.1.gz
    COMMAND gzip -9nc ${doc_out}/changelog > ${doc_out}/changelog.Debian.gz
    DEPENDS ${doc_out}/oddrun.1 ${doc_out}/changelog
    COMMENT "Compressing the manual page and changelog")
  add_custom_target(oddrun_docs ALL DEPENDS ${doc_out}/oddrun.1.gz ${doc_out}/changelog.Debian.gz)
  install(FILES ${doc_out}/oddrun.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT oddrun_program)
  install(FILES ${doc_out}/changelog.Debian.gz doc/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/oddrun COMPONENT oddrun_program)
  install(FILES ${doc_out}/changelog.Debian.gz doc/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/liboddrun-dev COMPONENT oddrun_development)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL oddrun_program oddrun_development)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ODDRUN_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_NAME oddrun)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_DESCRIPTION "paced transcript of numbers on the console
oddrun writes the numbers 1, 21, 2, 23, and so on up to 15, 49 to
standard output, one a line, pausing one second after each number before
its line end, and exits with status 0. It takes no options and ignores its
arguments. On a terminal each number shows before its pause.")
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_PACKAGE_NAME liboddrun-dev)
  # CPack has no setting for Multi-Arch; the field rides on the line of the
  # Section, which CPack writes as it is given. The headers are the same on
  # every architecture, so one liboddrun-dev per architecture can be
  # installed side by side. package.deb reads the field back from the
  # package; the trick can go once the oldest supported CMake has a
  # Multi-Arch setting of CPack's own.
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_PACKAGE_SECTION "libdevel\nMulti-Arch: same")
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_DESCRIPTION
    "paced console output functions for C++ (development files)
The oddrun library's C++17 functions write a value or a text to standard
output, pause, then optionally end the line: say writes a text, a 32-bit
integer, a character or a truth value, and ysay types a text out byte by
byte over a given time. please returns a fixed text and jiecheng a
factorial. This package holds the headers, the static library, a CMake
package (find_package(oddrun), target oddrun::oddrun) and oddrun.pc.")
endif()

set(CPACK_PACKAGE_NAME oddrun)
set(CPACK_STRIP_FILES ON)
# Beside each package, its SHA-256 as `sha256sum -c` reads it.
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Read by cpack when it packs; see cmake/cpack-*.cmake.
set(CPACK_ODDRUN_SOURCE_DATE_EPOCH "${ODDRUN_SOURCE_DATE_EPOCH}")
set(CPACK_ODDRUN_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_ODDRUN_STRIP "${CMAKE_STRIP}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-options.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-packed.cmake)
include(CPack)
