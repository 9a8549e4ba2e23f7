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

