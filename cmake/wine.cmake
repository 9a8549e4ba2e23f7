# Runs oddrun's cross-built Windows tests under Wine: the emulator CMake puts
# before each test's program, a Wine prefix inside the build, and the
# folders of the build's own DLLs and of the C++ runtime's, looked up once
# here rather than at each run (cmake/wine-run). Included by oddrun's own
# build with its tests, after the toolchain file; a caller's build never
# reads it.
find_program(ODDRUN_WINE NAMES wine)
if(ODDRUN_WINE)
  set(oddrun_dll_dirs ${PROJECT_BINARY_DIR}/${oddrun_build_bindir})
  foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(found "${found}" DIRECTORY)
    get_filename_component(found "${found}" REALPATH)
    string(APPEND oddrun_dll_dirs ":${found}")
  endforeach()
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ODDRUN_WINE_DLL_DIRS=${oddrun_dll_dirs} ${CMAKE_CURRENT_LIST_DIR}/wine-run)
endif()
