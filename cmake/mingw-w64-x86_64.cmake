# Cross-build for Windows x86-64 with mingw-w64 (POSIX-threads variant, which
# has std::mutex). The runtime is linked statically, so the .exe needs no DLL
# beside it; with BUILD_SHARED_LIBS it is the runtime's DLLs instead, so that
# a program and the DLLs it loads share one C++ runtime (one std::cout).
# Cross-built tests run under Wine, in a prefix inside the build, finding
# the build's own DLLs and the runtime's (cmake/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_STRIP x86_64-w64-mingw32-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT BUILD_SHARED_LIBS)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

find_program(ODDRUN_WINE NAMES wine)
if(ODDRUN_WINE)
  # The folders of the build's own DLLs and of the C++ runtime's, looked up
  # once here rather than at each run.
  set(oddrun_dll_dirs ${CMAKE_BINARY_DIR})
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
