# Builds that do not depend on where or when they are made: no build path in
# the binaries, and no link time in a Windows executable's header. The
# packages take their file times from SOURCE_DATE_EPOCH (packaging.cmake).
add_compile_options(
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
