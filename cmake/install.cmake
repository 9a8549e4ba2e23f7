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
set(oddrun_unasked)
set(oddrun_runtime_unasked)
if(NOT ODDRUN_INSTALL)
  set(oddrun_unasked EXCLUDE_FROM_ALL)
  if(NOT BUILD_SHARED_LIBS)
    set(oddrun_runtime_unasked EXCLUDE_FROM_ALL)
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

# In oddrun's own build the build folder is laid out as an install: the
# program (and a DLL) in its bin/, the library in its library folder, as
# GNUInstallDirs names them, relative to what the two have in common (the
# prefix, or / where an absolute folder lies outside it). A program that
# links the shared library then finds it by one run path relative to
# itself, the same in the build folder as in any install ($ORIGIN/../lib/
# <multiarch> on Debian): CMake's INSTALL_RPATH, which it links in from the
# start (BUILD_WITH_INSTALL_RPATH), so that nothing edits it after linking.
# (CMake's other way, a build run path relative to $ORIGIN,
# BUILD_RPATH_USE_ORIGIN, that install edits into INSTALL_RPATH, links the
# build folder's copy with an empty entry, the working folder, for that
# edit: [$ORIGIN/../lib:] in CMake 3.25.) CMake derives no install run
# path relative to $ORIGIN: it is the path from the install's bin folder to
# its library folder, as GNUInstallDirs gives them. Configured for a
# library folder the linker searches anyway (/usr/lib/<multiarch>, as the
# .deb is), the program carries none, as the system's programs, and its
# build-folder copy runs once the library is installed there. A caller's
# build keeps its own layout.
if(PROJECT_IS_TOP_LEVEL)
  set(oddrun_layout_root "${CMAKE_INSTALL_PREFIX}")
  foreach(dir IN ITEMS "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    cmake_path(IS_PREFIX oddrun_layout_root "${dir}" NORMALIZE under_prefix)
    if(NOT under_prefix)
      set(oddrun_layout_root /)
    endif()
  endforeach()
  file(RELATIVE_PATH oddrun_build_bindir "${oddrun_layout_root}" "${CMAKE_INSTALL_FULL_BINDIR}")
  file(RELATIVE_PATH oddrun_build_libdir "${oddrun_layout_root}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  # A multi-configuration build folder holds such a tree for each
  # configuration (Debug/bin/, Debug/lib/...): CMake would otherwise put a
  # folder of the configuration's below bin/ and below the library folder,
  # and the run path would lead nowhere.
  set(oddrun_layout_top ${PROJECT_BINARY_DIR})
  get_property(oddrun_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(oddrun_multi_config)
    string(APPEND oddrun_layout_top "/$<CONFIG>")
  endif()
  set_target_properties(oddrun oddrun_lib PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${oddrun_layout_top}/${oddrun_build_bindir}
    LIBRARY_OUTPUT_DIRECTORY ${oddrun_layout_top}/${oddrun_build_libdir}
    ARCHIVE_OUTPUT_DIRECTORY ${oddrun_layout_top}/${oddrun_build_libdir})
  if(BUILD_SHARED_LIBS AND NOT WIN32 AND NOT APPLE)
    set(oddrun_install_rpath)
    set(oddrun_absolute_rpath)
    set(linker_searches ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES}
      ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
    if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST linker_searches)
      file(RELATIVE_PATH bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
      set(oddrun_install_rpath "$ORIGIN/${bin_to_lib}")
      # An absolute library folder does not move with --prefix: the
      # installed program names it as it is (packaging.cmake writes it in
      # at the install, with file(RPATH_CHANGE)), while the build folder's
      # copy keeps the path relative to itself. The edit needs the new path
      # to fit in the old, so the relative one is lengthened with "./"
      # steps, which name the same folder. The edit is CMake's own
      # (file(RPATH_CHANGE), the editor its install uses), called by hand
      # because CMake's two ways cannot serve: with BUILD_WITH_INSTALL_RPATH
      # off, CMake 3.25 pads the build folder's copy with empty entries,
      # always at least one, and the loader reads an empty entry as the
      # working folder (a program with the run path "/nonexistent:" loads
      # a library from the folder it is started in); relinking at the
      # install instead (CMAKE_NO_BUILTIN_CHRPATH) CMake refuses with
      # Ninja.
      if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
        set(oddrun_absolute_rpath "${CMAKE_INSTALL_FULL_LIBDIR}")
        string(LENGTH "${oddrun_absolute_rpath}" wanted)
        string(LENGTH "${oddrun_install_rpath}" length)
        while(length LESS wanted)
          string(REPLACE "$ORIGIN/" "$ORIGIN/./" oddrun_install_rpath "${oddrun_install_rpath}")
          math(EXPR length "${length} + 2")
        endwhile()
      endif()
    endif()
    set_target_properties(oddrun PROPERTIES BUILD_WITH_INSTALL_RPATH ON
      INSTALL_RPATH "${oddrun_install_rpath}")
  endif()
endif()

# What one install folder points at in another: oddrun.pc and the CMake
# package, in the library folder, at the headers' folder; a program that
# links the shared library, in bin/, at the library folder (its run path).
# A folder given as an absolute path stays where it is whatever --prefix
# the install is given, and a relative one moves with it. So where a file
# in an absolute folder points at a relative one, the path between them
# holds for the configured prefix alone; so does an absolute headers'
# folder, which CMake 3.25 installs and exports relative to the prefix
# (see below). An install of such a component into another prefix stops
# before anything is written, and says how to install. The runtime
# component (the shared library alone) points at nothing.
set(oddrun_pinned_program)
set(oddrun_pinned_development)
if(BUILD_SHARED_LIBS AND NOT WIN32 AND IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}"
   AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  string(CONCAT oddrun_pinned_program "its program folder ${CMAKE_INSTALL_BINDIR} is "
    "absolute and the program's run path names the library folder "
    "${CMAKE_INSTALL_LIBDIR}, which lies below the prefix")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  string(CONCAT oddrun_pinned_development "its headers' folder ${CMAKE_INSTALL_INCLUDEDIR} is "
    "absolute, and CMake installs and exports it relative to the prefix")
elseif(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  string(CONCAT oddrun_pinned_development "its library folder ${CMAKE_INSTALL_LIBDIR} is "
    "absolute, and its package files there name the headers' folder "
    "${CMAKE_INSTALL_INCLUDEDIR}, which lies below the prefix")
endif()
foreach(component program development)
  if(oddrun_pinned_${component})
    install(CODE "
      if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
        message(FATAL_ERROR \"oddrun cannot be installed into \${CMAKE_INSTALL_PREFIX}: this \"
          \"build was configured for the prefix ${CMAKE_INSTALL_PREFIX}, and \"
          \"${oddrun_pinned_${component}}, a path that holds for that prefix alone. Nothing \"
          \"was installed. Install it there (cmake --install without --prefix), or \"
          \"configure it for the prefix you want (-DCMAKE_INSTALL_PREFIX=...).\")
      endif()
    " COMPONENT oddrun_${component} ${oddrun_unasked})
  endif()
endforeach()

# The include folder is stated twice in the export: by the file set, and as
# INTERFACE_INCLUDE_DIRECTORIES (INCLUDES), which tools that read the
# exported targets without file sets (Meson's cmake method) use.
set(ODDRUN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/oddrun)
# CMake 3.25 exports a file set's absolute destination as one below the
# prefix (${_IMPORT_PREFIX}//<folder>): the file set's is given relative to
# the prefix, which names the same folder.
file(RELATIVE_PATH oddrun_header_destination "${CMAKE_INSTALL_PREFIX}"
  "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
install(TARGETS oddrun_lib EXPORT oddrunTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT oddrun_runtime ${oddrun_runtime_unasked}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT oddrun_runtime ${oddrun_runtime_unasked}
    NAMELINK_SKIP
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT oddrun_development ${oddrun_unasked}
  FILE_SET HEADERS DESTINATION ${oddrun_header_destination} COMPONENT oddrun_development
    ${oddrun_unasked}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The link liboddrun.so -> liboddrun.so.<major>, for linking: a development
# file.
if(BUILD_SHARED_LIBS AND NOT WIN32)
  install(TARGETS oddrun_lib LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT oddrun_development NAMELINK_ONLY ${oddrun_unasked})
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
  FILE oddrun-${oddrun_form}-targets.cmake COMPONENT oddrun_development ${oddrun_unasked})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/oddrunConfig.cmake.in
  ${PROJECT_BINARY_DIR}/oddrunConfig.cmake INSTALL_DESTINATION ${ODDRUN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oddrunConfig.cmake
  ${PROJECT_BINARY_DIR}/oddrunConfigVersion.cmake
  DESTINATION ${ODDRUN_CMAKE_DIR} COMPONENT oddrun_development ${oddrun_unasked})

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
#
# An install folder given as an absolute path (GNUInstallDirs allows it)
# is named as it is, and the file goes there; a relative one lies under the
# prefix.
file(RELATIVE_PATH oddrun_pc_up "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" oddrun_pc_up "${oddrun_pc_up}")
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_INCLUDEDIR BASE_DIRECTORY "\${prefix}"
  OUTPUT_VARIABLE ODDRUN_PC_INCLUDEDIR)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_LIBDIR BASE_DIRECTORY "\${prefix}"
  OUTPUT_VARIABLE ODDRUN_PC_LIBDIR)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_LIBDIR BASE_DIRECTORY "\${CMAKE_INSTALL_PREFIX}"
  OUTPUT_VARIABLE oddrun_pc_destination)
string(APPEND oddrun_pc_destination /pkgconfig)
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
    file(INSTALL DESTINATION \"${oddrun_pc_destination}\"
      TYPE FILE
      FILES \"${PROJECT_BINARY_DIR}/pkgconfig/$<CONFIG>/\${oddrun_pc_where}/\${oddrun_pc}\")
  endforeach()
" COMPONENT oddrun_development ${oddrun_unasked})
