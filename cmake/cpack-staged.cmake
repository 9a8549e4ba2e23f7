# Run by cpack on the staged files, after CPACK_STRIP_FILES has stripped the
# program and the shared library and before the packages are made. As in
# Debian's own packages, both also lose the compiler's .comment and .note
# sections.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(file ${staged})
    if(file MATCHES "/usr/bin/[^/]+$|\\.so\\.[0-9.]+$" AND NOT IS_SYMLINK "${file}")
      execute_process(COMMAND ${CPACK_ODDRUN_OBJCOPY} --remove-section=.comment
                      --remove-section=.note ${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
