# The program's installation and the packages, for the top-level build only
# (with ODDRUN_INSTALL); the library's own install rules are install.cmake's.
#
# Three components: oddrun_program (the program, its manual page and
# documents), oddrun_runtime (a shared library) and oddrun_development (the
# headers, the link to the library, its CMake package and pkg-config file).
# A shared build for Linux (the deb preset natively, each deb-<arch> preset
# cross-built) packs each into a .deb of its own, oddrun,
# liboddrun<major> and liboddrun-dev, as Debian ships a C++ library; the
# Windows build packs the program into a .zip. All of them are reproducible,
# whatever the builder's path, clock, time zone, umask, locale or file
# system order: their file times come from SOURCE_DATE_EPOCH (the last
# commit's time when it is not set, the release date without git), their
# folders' modes are set here and their members' in cpack-packed.cmake, not
# taken from the umask, their members are in a fixed order, and the
# binaries in them are stripped.

# Sets `out` to the days from 1970-01-01 to `date` (YYYY-MM-DD), in the
# proleptic Gregorian calendar (the days-from-civil algorithm, in eras of
# 400 years from March 0000, so that a leap day ends its year).
function(oddrun_days_from_civil date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "a release date must be YYYY-MM-DD, not ${date}")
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


# Sets `out` to `date` (YYYY-MM-DD) at midnight UTC as RFC 2822 gives it,
# and `epoch` to its seconds since 1970. string(TIMESTAMP) formats
# SOURCE_DATE_EPOCH when that is set; the caller's value is put back after
# (an empty one still counts as set).
function(oddrun_release_time date out epoch)
  oddrun_days_from_civil(${date} days)
  math(EXPR seconds "${days} * 86400")
  set(caller_had_epoch OFF)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(caller_had_epoch ON)
    set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP rfc2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(TIMESTAMP check "%Y-%m-%d" UTC)
  if(caller_had_epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  if(NOT check STREQUAL date)
    message(FATAL_ERROR "the release date ${date} came out as ${check}")
  endif()
  set(${out} "${rfc2822}" PARENT_SCOPE)
  set(${epoch} ${seconds} PARENT_SCOPE)
endfunction()

# The changelog holds an entry per release, the newest first, which must be
# this version's. Each entry ends with its maintainer line, which holds the
# day of that release: " -- @ODDRUN_MAINTAINER@  YYYY-MM-DD". Configuring
# puts in the maintainer and each entry's own date as RFC 2822; the newest
# entry's date is the release date, which the manual page states too.
file(READ ${PROJECT_SOURCE_DIR}/doc/changelog.in changelog_text)
if(NOT changelog_text MATCHES "^oddrun \\(${PROJECT_VERSION}-1\\) ")
  string(REGEX MATCH "^[^\n]*" changelog_top "${changelog_text}")
  message(FATAL_ERROR "doc/changelog.in begins \"${changelog_top}\", not with an entry for "
    "${PROJECT_VERSION}: add one (CONTRIBUTING.md, Releasing)")
endif()
string(REGEX MATCHALL "\n -- @ODDRUN_MAINTAINER@  [^\n]*" changelog_trailers "${changelog_text}")
string(REGEX MATCHALL "\noddrun \\([^)]*\\) " changelog_heads "\n${changelog_text}")
list(LENGTH changelog_trailers trailer_count)
list(LENGTH changelog_heads head_count)
if(NOT trailer_count EQUAL head_count)
  message(FATAL_ERROR "doc/changelog.in has ${head_count} entries and ${trailer_count} lines "
    "\" -- @ODDRUN_MAINTAINER@  YYYY-MM-DD\": each entry ends with one")
endif()
set(ODDRUN_RELEASE_DATE)
set(later_epoch)
foreach(trailer IN LISTS changelog_trailers)
  string(REGEX REPLACE "^\n -- @ODDRUN_MAINTAINER@  " "" date "${trailer}")
  oddrun_release_time("${date}" rfc2822 epoch)
  if(later_epoch AND NOT epoch LESS later_epoch)
    message(FATAL_ERROR "doc/changelog.in: the entry of ${date} is not older than the one "
      "above it; each entry keeps the day of its own release")
  endif()
  set(later_epoch ${epoch})
  if(NOT ODDRUN_RELEASE_DATE)
    set(ODDRUN_RELEASE_DATE ${date})
    set(ODDRUN_RELEASE_EPOCH ${epoch})
  endif()
  string(REPLACE "${trailer}" "\n -- ${ODDRUN_MAINTAINER}  ${rfc2822}" changelog_text
    "${changelog_text}")
endforeach()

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

set(doc_out ${PROJECT_BINARY_DIR}/doc)
file(CONFIGURE OUTPUT ${doc_out}/changelog CONTENT "${changelog_text}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/doc/changelog.in)
configure_file(doc/oddrun.1.in ${doc_out}/oddrun.1 @ONLY)

if(WIN32)
  # The program's manifest and version resource.
  enable_language(RC)
  configure_file(cmake/oddrun.rc.in ${PROJECT_BINARY_DIR}/oddrun.rc @ONLY)
  target_sources(oddrun PRIVATE ${PROJECT_BINARY_DIR}/oddrun.rc)
  set_source_files_properties(${PROJECT_BINARY_DIR}/oddrun.rc PROPERTIES
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/oddrun.exe.manifest)
  # The .zip's name, which README.txt states too.
  set(ODDRUN_ZIP_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
  # Text files for Windows users, with Windows line ends, which say what
  # this build's program needs: the .zip's (a static build's) nothing else;
  # a shared build's, the DLLs installed beside it.
  if(BUILD_SHARED_LIBS)
    set(ODDRUN_WINDOWS_FILES [[
The program needs the DLLs beside it, oddrun.dll and the C++ runtime's,
and no installation; it can be copied anywhere with them.]])
    set(ODDRUN_WINDOWS_PROGRAMS "oddrun.exe and oddrun.dll")
    set(ODDRUN_WINDOWS_LINKED [[
oddrun.exe and oddrun.dll are linked with parts of the mingw-w64
runtime, and load the GCC runtime libraries (libgcc and libstdc++) and
winpthreads from the DLLs beside them.]])
  else()
    set(ODDRUN_WINDOWS_FILES [[
If this folder came as the download @ODDRUN_ZIP_NAME@.zip, check that
download: compare its SHA-256 with the one in @ODDRUN_ZIP_NAME@.zip.sha256,
published beside it:

    certutil -hashfile @ODDRUN_ZIP_NAME@.zip SHA256

or, in PowerShell:

    Get-FileHash @ODDRUN_ZIP_NAME@.zip -Algorithm SHA256

The program needs no other files and no installation; it can be copied
anywhere.]])
    string(CONFIGURE "${ODDRUN_WINDOWS_FILES}" ODDRUN_WINDOWS_FILES @ONLY)
    set(ODDRUN_WINDOWS_PROGRAMS "oddrun.exe")
    set(ODDRUN_WINDOWS_LINKED [[
oddrun.exe is linked statically with parts of the mingw-w64 runtime, and
with the GCC runtime libraries (libgcc, libgcc_eh and libstdc++).]])
  endif()
  # The documents' titles, each underlined at its length.
  set(ODDRUN_README_TITLE "oddrun ${PROJECT_VERSION} for Windows x86-64")
  string(LENGTH "${ODDRUN_README_TITLE}" underline)
  string(REPEAT "=" ${underline} ODDRUN_README_UNDERLINE)
  string(LENGTH "Third-party notices for ${ODDRUN_WINDOWS_PROGRAMS}" underline)
  string(REPEAT "=" ${underline} ODDRUN_WINDOWS_UNDERLINE)
  # (configure_file's NEWLINE_STYLE ends the lines it reads, not those of
  # what it puts in.)
  foreach(text ODDRUN_WINDOWS_FILES ODDRUN_WINDOWS_LINKED)
    string(REPLACE "\n" "\r\n" ${text} "${${text}}")
  endforeach()
  # Text files for Windows users, with Windows line ends.
  configure_file(doc/README-windows.txt ${doc_out}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${doc_out}/LICENSE.txt NEWLINE_STYLE CRLF)
  # The notices of the runtime parts the program is built with.
  configure_file(doc/THIRD-PARTY-NOTICES.txt ${doc_out}/THIRD-PARTY-NOTICES.txt @ONLY
    NEWLINE_STYLE CRLF)
  set(windows_docs ${doc_out}/README.txt ${doc_out}/LICENSE.txt ${doc_out}/THIRD-PARTY-NOTICES.txt)
  # Installed into a prefix (a mingw sysroot, say), the program goes to
  # bin/ and its documents to share/doc/oddrun/, beside include/ and lib/.
  install(TARGETS oddrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT oddrun_program)
  install(FILES ${windows_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT oddrun_program)
  if(BUILD_SHARED_LIBS)
    # Beside oddrun.dll the program needs the C++ runtime's DLLs, which
    # Windows looks for in the program's folder: those the two import that
    # lie in the folders the compiler links from (CMake's implicit link
    # folders, as the compiler's own link line names them: g++'s, or those
    # a toolchain file gives clang) are installed beside them in bin/, the
    # runtime's own imports among them (the system's DLLs, which Windows
    # has, are not in those folders), whichever compiler built them.
    set(runtime_dirs ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "\${CMAKE_INSTALL_PREFIX}"
      OUTPUT_VARIABLE oddrun_bin_destination)
    install(CODE "
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
      set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
      file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:oddrun>\" LIBRARIES \"$<TARGET_FILE:oddrun_lib>\"
        DIRECTORIES ${runtime_dirs}
        RESOLVED_DEPENDENCIES_VAR oddrun_runtime_dlls
        UNRESOLVED_DEPENDENCIES_VAR oddrun_system_dlls
        PRE_EXCLUDE_REGEXES \"^api-ms-\" \"^ext-ms-\" \"^$<TARGET_FILE_NAME:oddrun_lib>$\")
      # Every program imports the system's kernel32.dll: none read at all
      # means the objdump's listing is not GNU objdump's, which CMake reads.
      if(NOT oddrun_runtime_dlls AND NOT oddrun_system_dlls)
        message(FATAL_ERROR \"No import of $<TARGET_FILE_NAME:oddrun> could be read with \"
          \"${CMAKE_OBJDUMP}, so the C++ runtime's DLLs it needs cannot be installed: \"
          \"configure with -DCMAKE_OBJDUMP=<the target's GNU objdump> \"
          \"(x86_64-w64-mingw32-objdump).\")
      endif()
      # A DLL of that name already in bin/ (another program's, or an
      # earlier install's) is kept as it is: the program uses it, and the
      # install does not list it, so that the removal leaves it.
      foreach(oddrun_dll IN LISTS oddrun_runtime_dlls)
        cmake_path(GET oddrun_dll FILENAME oddrun_dll_name)
        if(EXISTS \"\$ENV{DESTDIR}${oddrun_bin_destination}/\${oddrun_dll_name}\")
          message(STATUS \"Kept: \$ENV{DESTDIR}${oddrun_bin_destination}/\${oddrun_dll_name} \"
            \"(already there; oddrun uses it, and its removal leaves it)\")
        else()
          file(INSTALL DESTINATION \"${oddrun_bin_destination}\"
            TYPE SHARED_LIBRARY FILES \"\${oddrun_dll}\")
        endif()
      endforeach()
    " COMPONENT oddrun_program)
  endif()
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
  if(oddrun_absolute_rpath)
    # The installed program's run path: the absolute library folder as it
    # is (see cmake/install.cmake), in place of the build's relative path,
    # which is longer, so the edit fits.
    cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "\${CMAKE_INSTALL_PREFIX}"
      OUTPUT_VARIABLE oddrun_installed_bindir)
    install(CODE "
      file(RPATH_CHANGE FILE \"\$ENV{DESTDIR}${oddrun_installed_bindir}/oddrun\"
        OLD_RPATH \"${oddrun_install_rpath}\" NEW_RPATH \"${oddrun_absolute_rpath}\")
    " COMPONENT oddrun_program)
  endif()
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
  # The runtime package is named for the SONAME's major version, as Debian
  # names a library's.
  set(oddrun_runtime_package liboddrun${PROJECT_VERSION_MAJOR})
  set(oddrun_deb_version ${PROJECT_VERSION}-1)
  install(FILES ${doc_out}/changelog.Debian.gz doc/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/liboddrun-dev COMPONENT oddrun_development)
  if(BUILD_SHARED_LIBS)
    install(FILES ${doc_out}/changelog.Debian.gz doc/copyright
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${oddrun_runtime_package}
      COMPONENT oddrun_runtime)
  endif()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL oddrun_program oddrun_runtime oddrun_development)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ODDRUN_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_NAME oddrun)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_SHLIBDEPS ON)
  # dpkg-shlibdeps finds the shared library in the build, but no package of
  # it installed: the program's Depends on it are stated here, as the
  # runtime package's shlibs file would give them (this version or a later
  # one of the same major version, so that the library can be upgraded
  # alone). liboddrun-dev depends on exactly its own version.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/${oddrun_build_libdir})
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_PACKAGE_DEPENDS
    "${oddrun_runtime_package} (>= ${oddrun_deb_version})")
  # The runtime package: the shared object, its shlibs file (a program built
  # against it depends on this version or later) and the ldconfig trigger.
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_PACKAGE_NAME ${oddrun_runtime_package})
  # CPack has no setting for Multi-Arch before CMake 3.31
  # (CPACK_DEBIAN_PACKAGE_MULTIARCH); the field rides on the line of the
  # Section, which CPack writes as it is given. The library and the headers
  # are the same on every architecture, so one liboddrun<major> and one
  # liboddrun-dev per architecture can be installed side by side. The
  # package cases read the field back from the packages; the trick can go
  # once the oldest supported CMake is 3.31.
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_PACKAGE_SECTION "libs\nMulti-Arch: same")
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  # (CPack writes a shlibs file for each package that holds a shared object.)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # The trigger, and scripts of our own in place of CPack's, which would
  # call ldconfig themselves.
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/deb/triggers
    ${PROJECT_SOURCE_DIR}/cmake/deb/postinst ${PROJECT_SOURCE_DIR}/cmake/deb/postrm)
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The paragraph both library packages' descriptions open with.
  set(oddrun_library_paragraph
"The oddrun library's C++17 functions write a value or a text to standard
output, pause, then optionally end the line: say writes a text, a 32-bit
integer, a character or a truth value, and ysay types a text out byte by
byte over a given time. please returns a fixed text and jiecheng a
factorial.")
  set(CPACK_DEBIAN_ODDRUN_RUNTIME_DESCRIPTION "paced console output functions for C++
${oddrun_library_paragraph} This package holds the shared library.")
  set(CPACK_DEBIAN_ODDRUN_PROGRAM_DESCRIPTION "paced transcript of numbers on the console
oddrun writes the numbers 1, 21, 2, 23, and so on up to 15, 49 to
standard output, one a line, pausing one second after each number before
its line end, and exits with status 0. It takes no options and ignores its
arguments. On a terminal each number shows before its pause.")
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_PACKAGE_NAME liboddrun-dev)
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_PACKAGE_DEPENDS
    "${oddrun_runtime_package} (= ${oddrun_deb_version})")
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_PACKAGE_SECTION "libdevel\nMulti-Arch: same")
  set(CPACK_DEBIAN_ODDRUN_DEVELOPMENT_DESCRIPTION
    "paced console output functions for C++ (development files)
${oddrun_library_paragraph} This package holds the headers, the link to the shared library,
a CMake package (find_package(oddrun), target oddrun::oddrun) and
oddrun.pc.")
endif()

# Read by cpack-options.cmake: the .deb packages come from a shared build
# only, the .zip from a static one.
set(CPACK_ODDRUN_SHARED ${BUILD_SHARED_LIBS})
set(CPACK_ODDRUN_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_ODDRUN_FULL_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
set(CPACK_PACKAGE_NAME oddrun)
set(CPACK_STRIP_FILES ON)
# The folders the packages hold are rwxr-xr-x, as Debian's are, whatever
# the umask of the one who packs them (the files' modes are the install
# rules' own).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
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
