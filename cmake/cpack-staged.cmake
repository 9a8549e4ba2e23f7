# Run by cpack on the staged files, after CPACK_STRIP_FILES has stripped the
# program and the shared library and before the packages are made. As in
# Debian's own packages, both also lose the compiler's .comment and .note
# sections. Each ELF file must be of the packages' architecture: its class,
# byte order and machine (bytes 4, 5 and 18-19 of the header) those of that
# architecture's C library (cpack-options.cmake), or no package is made.
if(CPACK_GENERATOR STREQUAL "DEB")
  function(oddrun_elf_kind file out)
    file(READ "${file}" header LIMIT 20 HEX)
    if(header MATCHES "^7f454c46(....)........................(....)")
      set(${out} "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" PARENT_SCOPE)
    else()
      set(${out} "" PARENT_SCOPE)
    endif()
  endfunction()
  if(NOT CPACK_ODDRUN_ARCH_LIBC)
    message(FATAL_ERROR "No C library of ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} found to "
      "check the packages' programs and library against.")
  endif()
  oddrun_elf_kind("${CPACK_ODDRUN_ARCH_LIBC}" arch_kind)
  file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(file ${staged})
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    oddrun_elf_kind("${file}" kind)
    if(kind AND NOT kind STREQUAL arch_kind)
      string(REPLACE "${CPACK_TEMPORARY_DIRECTORY}/" "" name "${file}")
      message(FATAL_ERROR "${name} is not an ELF file of ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}'s "
        "machine (its class, byte order or machine differs from ${CPACK_ODDRUN_ARCH_LIBC}'s), "
        "so it cannot go into the ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} packages: build with that "
        "architecture's compiler and the default CMAKE_INSTALL_LIBDIR, as the presets deb and "
        "deb-<architecture> do.")
    endif()
    if(file MATCHES "/usr/bin/[^/]+$|\\.so\\.[0-9.]+$")
      execute_process(COMMAND ${CPACK_ODDRUN_OBJCOPY} --remove-section=.comment
                      --remove-section=.note ${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
