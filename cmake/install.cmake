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
# The link liboddrun.so -> liboddrun.so.<major>, for linking: a development file.
if(BUILD_SHARED_LIBS AND NOT WIN32)
  install(TARGETS oddrun_lib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT oddrun_development NAMELINK_ONLY ${oddrun_asked})
endif()
# Each form exports its own targets file, so that a static and a shared
# install in one prefix, in either order, both stay; oddrunConfig.cmake
# picks one (the shared library when both are there, as the linker does
# for pkg-config's -loddrun; COMPONENTS static or shared asks for one).
if(BUILD_SHARED_LIBS)
  set(oddrun_form shared)
else()
  set(oddrun_form static)
endif()
install(EXPORT oddrunTargets NAMESPACE oddrun:: DESTINATION ${ODDRUN_CMAKE_DIR}
  FILE oddrun-${oddrun_form}-targets.cmake COMPONENT oddrun_development ${oddrun_asked})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/oddrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/oddrunConfig.cmake INSTALL_DESTINATION ${ODDRUN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oddrunConfig.cmake
  ${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  DESTINATION ${ODDRUN_CMAKE_DIR} COMPONENT oddrun_development ${oddrun_asked})

# oddrun.pc, the same file from either form: -loddrun, which the linker
# takes as the shared library where both forms are installed. A static
# build also installs oddrun-static.pc, which names the archive itself, for
# a caller that wants it beside a shared install. A Debug build's files are
# oddrund.pc and oddrund-static.pc, naming liboddrund, so that Debug and
# Release installed into one prefix each keep theirs.
#
# Installed into /usr, a file says prefix=/usr, so that pkg-config leaves
# out the system folders (-I/usr/include, -L/usr/lib/<multiarch>) and gives
# -loddrun alone. Into any other prefix it finds the prefix from where it
# lies, so it serves wherever the prefix (or the file) is moved.
file(RELATIVE_PATH oddrun_pc_up "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" oddrun_pc_up "${oddrun_pc_up}")
set(oddrun_pc_link "$<TARGET_LINKER_FILE_BASE_NAME:oddrun_lib>")
set(oddrun_pc_winmm "")
if(WIN32)
  set(oddrun_pc_winmm " -lwinmm")
endif()
set(oddrun_pc_kinds oddrun)
set(oddrun_pc_libs "-l${oddrun_pc_link}${oddrun_pc_winmm}")
if(NOT BUILD_SHARED_LIBS)
  list(APPEND oddrun_pc_kinds oddrun-static)
  list(APPEND oddrun_pc_libs "\${libdir}/$<TARGET_LINKER_FILE_NAME:oddrun_lib>${oddrun_pc_winmm}")
endif()
set(oddrun_pc_files)
foreach(kind libs IN ZIP_LISTS oddrun_pc_kinds oddrun_pc_libs)
  # oddrun.pc, oddrund.pc (Debug), oddrun-static.pc, oddrund-static.pc
  string(REPLACE "oddrun" "oddrun$<$<CONFIG:Debug>:d>" name ${kind})
  foreach(where system relocatable)
    if(where STREQUAL "system")
      set(ODDRUN_PC_PREFIX /usr)
    else()
      set(ODDRUN_PC_PREFIX "\${pcfiledir}/${oddrun_pc_up}")
    endif()
    set(ODDRUN_PC_LIBS "${libs}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/oddrun.pc.in
      ${PROJECT_BINARY_DIR}/pkgconfig/${where}-${kind}.pc.in @ONLY)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/${where}/${name}.pc
      INPUT ${PROJECT_BINARY_DIR}/pkgconfig/${where}-${kind}.pc.in)
  endforeach()
  list(APPEND oddrun_pc_files "${name}.pc")
endforeach()
install(CODE "
  # The pkg-config files for this prefix (see cmake/install.cmake).
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(oddrun_pc_where system)
  else()
    set(oddrun_pc_where relocatable)
  endif()
  foreach(oddrun_pc ${oddrun_pc_files})
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
      TYPE FILE
      FILES \"${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/\${oddrun_pc_where}/\${oddrun_pc}\")
  endforeach()
" COMPONENT oddrun_development ${oddrun_asked})
