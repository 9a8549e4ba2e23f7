# Run by cpack on the staged files, after CPACK_STRIP_FILES has stripped the
# program and before the packages are made. As in Debian's own packages, the
# native program also loses the compiler's .comment and .note sections, and
# the static library its debugging information and those sections (strip
# leaves static libraries alone).
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(file ${staged})
    if(file MATCHES "/usr/bin/[^/]+$")
      execute_process(COMMAND ${CPACK_ODDRUN_OBJCOPY} --remove-section=.comment
                      --remove-section=.note ${file} COMMAND_ERROR_IS_FATAL ANY)
    elseif(file MATCHES "\\.a$")
      execute_process(COMMAND ${CPACK_ODDRUN_STRIP} --strip-debug --remove-section=.comment
                      --remove-section=.note --enable-deterministic-archives ${file}
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
