# Cross-build for Windows x86-64 with mingw-w64 (POSIX-threads variant, which
# has std::mutex). The runtime is linked statically, so the .exe needs no DLL
# beside it; with BUILD_SHARED_LIBS it is the runtime's DLLs instead, so that
# a program and the DLLs it loads share one C++ runtime (one std::cout).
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

if(NOT BUILD_SHARED_LIBS)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
