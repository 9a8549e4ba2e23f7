# Cross-build for Windows x86-64 with mingw-w64 (POSIX-threads variant, which
# has std::mutex). Only the compilers and where they find their libraries:
# how a program links the C++ runtime is the toolchain's default (as DLLs)
# unless the project asks otherwise, as oddrun's own build does for its
# static programs (CMakeLists.txt); oddrun's tests set up Wine apart
# (cmake/wine.cmake). A caller's build that takes this file gets nothing else.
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
