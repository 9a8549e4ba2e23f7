# Run by cpack on the staged files, after CPACK_STRIP_FILES has stripped the
# program and before the package is made: the native program also loses the
# compiler's .comment and .note sections, as Debian's own packages do.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
  foreach(program ${programs})
    execute_process(COMMAND ${CPACK_ODDRUN_OBJCOPY} --remove-section=.comment
                    --remove-section=.note ${program} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
