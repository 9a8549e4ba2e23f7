# Cross-build for Windows x86-64 with mingw-w64 (POSIX-threads variant, which
# has std::mutex). A program links the C++ runtime statically, so the .exe
# needs no DLL beside it; with BUILD_SHARED_LIBS it takes the runtime's DLLs
# instead, so that a program and the DLLs it loads share one C++ runtime (one
# std::cout). This is decided at every configure, from BUILD_SHARED_LIBS as
# it is then, so a build folder follows the setting when it changes; nothing
# of it is kept in the cache.
# Only the compilers and where they find their libraries: oddrun's own tests
# set up Wine apart (cmake/wine.cmake), so a caller's build that takes this
# file gets nothing of them.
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

# (A toolchain file is read again at every configure; the option applies
# to the programs of the folder that calls project(), and of those below it.)
if(NOT BUILD_SHARED_LIBS)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static>")
endif()
