# Warnings for the project's own targets; third-party code is built without.
# They stop the build only with ODDRUN_WERROR, which the developer presets
# set: a newer compiler's new warning must not stop a user's build.
add_library(oddrun_warnings INTERFACE)
target_compile_options(oddrun_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wnon-virtual-dtor -Wcast-align -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${ODDRUN_WERROR}>:-Werror>)
