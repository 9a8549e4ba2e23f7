# Cross-build for Windows x86-64 with clang, on Debian's mingw-w64 headers,
# C runtime and libstdc++ (those of its g++, POSIX-threads variant), as a
# user writes such a file; the compilers and where they find their files,
# nothing else, as cmake/mingw-w64-x86_64.cmake for g++. clang 14 finds
# mingw-w64's own headers and libraries under /usr/x86_64-w64-mingw32, but
# not libstdc++'s, which Debian keeps in g++'s folder: that folder is asked
# of the g++ and given to clang, for the headers and for the link.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_STRIP x86_64-w64-mingw32-strip CACHE FILEPATH "")
# CMake reads a DLL's imports from GNU objdump's listing (a shared install
# finds the runtime's DLLs by them), which llvm-objdump does not give.
set(CMAKE_OBJDUMP x86_64-w64-mingw32-objdump CACHE FILEPATH "")

execute_process(COMMAND x86_64-w64-mingw32-g++-posix -print-libgcc-file-name
  OUTPUT_VARIABLE oddrun_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
cmake_path(GET oddrun_libgcc PARENT_PATH oddrun_gcc_dir)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${oddrun_gcc_dir}/include/c++
  ${oddrun_gcc_dir}/include/c++/x86_64-w64-mingw32 ${oddrun_gcc_dir}/include/c++/backward)
# Where clang finds that libstdc++ for the link, and the winpthreads it
# needs, which the g++ links of itself and clang with -pthread, in its own
# place among the runtime's libraries. The link flags are the toolchain
# file's to give (CMAKE_<TYPE>_LINKER_FLAGS_INIT): CMake 3.25 has no
# CMAKE_CXX_STANDARD_LINK_DIRECTORIES (3.31 adds it), and -lpthread in
# CMAKE_CXX_STANDARD_LIBRARIES comes before libstdc++ on the line, so a
# static link misses pthread_once.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-L${oddrun_gcc_dir} -pthread")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
