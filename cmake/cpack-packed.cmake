# Run by cpack on the packages it made. A .zip lists its members in the
# order the staged folder gives them, which depends on the file system; it
# is made again here from the same files in name order (cmake -E tar stamps
# them with SOURCE_DATE_EPOCH, set by cpack-options.cmake).
foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "\\.zip$")
    get_filename_component(folder "${package}" DIRECTORY)
    set(unpacked "${folder}/_oddrun_zip")
    file(REMOVE_RECURSE "${unpacked}")
    file(MAKE_DIRECTORY "${unpacked}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}"
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE members RELATIVE "${unpacked}" "${unpacked}/*")
    list(SORT members)
    file(REMOVE "${package}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${package}" --format=zip -- ${members}
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${unpacked}")
  endif()
endforeach()

# Beside each package, its SHA-256 in the form `sha256sum -c` reads:
# "<hash>  <file name>". Made last, once the package is final; cpack copies
# the package from where it was made (CPACK_PACKAGE_FILES) to the output
# folder after this script.
foreach(package ${CPACK_PACKAGE_FILES})
  file(SHA256 "${package}" sum)
  get_filename_component(name "${package}" NAME)
  file(WRITE "${CPACK_PACKAGE_DIRECTORY}/${name}.sha256" "${sum}  ${name}\n")
endforeach()
