# The library's install rules: headers under include/oddrun/ (callers write
# #include <oddrun/console/console.h>, with include/ on their path), the
# library (liboddrund from a Debug build), an exported CMake package in the
# oddrun:: namespace with its version file, and oddrun.pc. A shared
# library's files are the component oddrun_runtime, the rest
# oddrun_development.
#
# In a caller's build without ODDRUN_INSTALL, the rules exist but a plain
# install leaves them out (EXCLUDE_FROM_ALL): the caller's own install(EXPORT)
# of a library that links oddrun::oddrun then configures, and what its
# package lacks is named as oddrun's package, not as a target of oddrun's.
# Only a shared library, which the caller's programs need, is installed.
set(oddrun_asked)
set(oddrun_runtime_asked)
if(NOT ODDRUN_INSTALL)
  set(oddrun_asked EXCLUDE_FROM_ALL)
  if(NOT BUILD_SHARED_LIBS)
    set(oddrun_runtime_asked EXCLUDE_FROM_ALL)
  endif()
endif()

# Debian-like systems keep libraries in a multiarch folder, where the
# pkg-config and CMake search paths of that system look. Only oddrun's own
# build says so; a caller's keeps its own settings.
if(PROJECT_IS_TOP_LEVEL AND NOT WIN32 AND CMAKE_LIBRARY_ARCHITECTURE
   AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
      "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The include folder is stated twice in the export: by the file set, and as
# INTERFACE_INCLUDE_DIRECTORIES (INCLUDES), which tools that read the
# exported targets without file sets (Meson's cmake method) use.
set(ODDRUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/oddrun)
install(TARGETS oddrun_lib EXPORT oddrunTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT oddrun_runtime ${oddrun_runtime_asked}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT oddrun_runtime ${oddrun_runtime_asked}
    NAMELINK_SKIP
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT oddrun_development ${oddrun_asked}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT oddrun_development
    ${oddrun_asked}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The link liboddrun.so -> liboddrun.so.1, for linking: a development file.
if(BUILD_SHARED_LIBS AND NOT WIN32)
  install(TARGETS oddrun_lib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT oddrun_development NAMELINK_ONLY ${oddrun_asked})
endif()
install(EXPORT oddrunTargets NAMESPACE oddrun:: DESTINATION ${ODDRUN_CMAKE_DIR}
  COMPONENT oddrun_development ${oddrun_asked})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/oddrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/oddrunConfig.cmake INSTALL_DESTINATION ${ODDRUN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oddrunConfig.cmake
  ${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  DESTINATION ${ODDRUN_CMAKE_DIR} COMPONENT oddrun_development ${oddrun_asked})

# The .pc finds its prefix from where it lies, so the same file serves any
# install prefix and the packages, and a static or a shared install alike.
# A Debug build's is oddrund.pc, naming its liboddrund, so that Debug and
# Release installed into one prefix each keep theirs: pkg-config oddrun or
# oddrund.
file(RELATIVE_PATH ODDRUN_PC_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" ODDRUN_PC_PREFIX "${ODDRUN_PC_PREFIX}")
set(ODDRUN_PC_LIBS "-l$<TARGET_LINKER_FILE_BASE_NAME:oddrun_lib>")
if(WIN32)
  string(APPEND ODDRUN_PC_LIBS " -lwinmm")
endif()
set(oddrun_pc_name oddrun$<$<CONFIG:Debug>:d>.pc)
configure_file(${PROJECT_SOURCE_DIR}/cmake/oddrun.pc.in ${PROJECT_BINARY_DIR}/oddrun.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${oddrun_pc_name}
  INPUT ${PROJECT_BINARY_DIR}/oddrun.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${oddrun_pc_name}
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT oddrun_development ${oddrun_asked})
