# Run by cpack on the packages it made, before it writes their checksums.
#
# A .deb is an ar archive of three members, whose modes CPack takes from the
# files it wrote them from, and so from the umask of whoever packs, with no
# setting of its own for them. Each member's mode is set to rw-r--r--, as
# dpkg-deb writes it: the header's mode field, 8 bytes at 40 of each
# 60-byte member header, written in place by dd; nothing else changes.
function(oddrun_deb_member_modes deb)
  file(SIZE "${deb}" size)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  set(mode "${deb}.mode")
  file(WRITE "${mode}" "100644  ")
  set(at 8)
  while(at LESS size)
    file(READ "${deb}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 length)
    string(SUBSTRING "${header}" 58 2 end)
    string(STRIP "${length}" length)
    if(NOT end STREQUAL "`\n" OR NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb} has no ar member header at byte ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE "${mode}" COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${length} + ${length} % 2")
  endwhile()
  file(REMOVE "${mode}")
endfunction()

# A .zip lists its members in the order the staged folder gives them, which
# depends on the file system; it is made again here from the same files in
# name order (cmake -E tar stamps them with SOURCE_DATE_EPOCH, set by
# cpack-options.cmake). A member's DOS time is local time, so the archiver
# runs in UTC: the same instant gives the same bytes in every time zone.
foreach(package ${CPACK_PACKAGE_FILES})
  if(package MATCHES "\\.deb$")
    oddrun_deb_member_modes("${package}")
  elseif(package MATCHES "\\.zip$")
    get_filename_component(folder "${package}" DIRECTORY)
    set(unpacked "${folder}/_oddrun_zip")
    file(REMOVE_RECURSE "${unpacked}")
    file(MAKE_DIRECTORY "${unpacked}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}"
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE members RELATIVE "${unpacked}" "${unpacked}/*")
    list(SORT members)
    file(REMOVE "${package}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
                    ${CMAKE_COMMAND} -E tar cf "${package}" --format=zip -- ${members}
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${unpacked}")
  endif()
endforeach()
