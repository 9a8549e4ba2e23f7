# Compiler and linker flags for the project's own targets, each probed on the
# toolchain at hand rather than assumed from the target's name. A flag that
# the compiler or linker refuses is left out and the build goes on without it;
# the configure log says which were found ("Performing Test ODDRUN_HAS_...").
# Third-party code (GoogleTest built from source) gets none of them, and a
# caller's targets get none either: oddrun_project_flags() sets them PRIVATE.
# Inside a caller's build the library's own sources get none unless the
# caller asks for the warnings (ODDRUN_WARNINGS): its compiler and its flags
# are the caller's business, and nothing is probed.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Probes each flag; appends the accepted ones to the list named `out`.
function(oddrun_probe_flags kind out)
  set(accepted ${${out}})
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "ODDRUN_HAS${flag}" found)
    if(kind STREQUAL "COMPILE")
      check_cxx_compiler_flag("${flag}" ${found})
    else()
      check_linker_flag(CXX "${flag}" ${found})
    endif()
    if(${found})
      list(APPEND accepted "${flag}")
    endif()
  endforeach()
  set(${out} "${accepted}" PARENT_SCOPE)
endfunction()

# Warnings, in the spelling GCC and Clang share. They stop the build only
# with ODDRUN_WERROR, which the developer presets set: a newer compiler's new
# warning must not stop a user's build.
set(oddrun_compile_flags)
if(ODDRUN_WARNINGS)
  set(oddrun_warnings
    -Wall
    -Wextra
    -Wpedantic
    -Wconversion
    -Wsign-conversion
    -Wshadow
    -Wold-style-cast
    -Wnon-virtual-dtor
    -Wcast-align
    -Wnull-dereference
    -Wdouble-promotion
    -Wformat=2
    -Wimplicit-fallthrough)
  set(oddrun_compile_flags "$<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:${oddrun_warnings}>")
  if(ODDRUN_WERROR)
    list(APPEND oddrun_compile_flags -Werror)
  endif()
endif()

# Hardened code generation: position-independent executables, the stack
# protector, stack clash protection, fortified libc calls, full RELRO and a
# non-executable stack. Not for the sanitizer build, whose runtime brings its
# own checks, and not for Windows: there the stack protector pulls in libssp,
# and the linker already marks the .exe for ASLR and DEP.
set(oddrun_link_flags)
set(oddrun_pie OFF)
if(PROJECT_IS_TOP_LEVEL AND NOT ODDRUN_SANITIZE AND NOT WIN32)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(oddrun_pie ${CMAKE_CXX_LINK_PIE_SUPPORTED})
  oddrun_probe_flags(COMPILE oddrun_compile_flags
    -fstack-protector-strong -fstack-clash-protection)
  # _FORTIFY_SOURCE needs the optimiser; a platform whose headers ignore it
  # only loses the checks.
  oddrun_probe_flags(COMPILE oddrun_fortify "-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2")
  if(oddrun_fortify)
    list(APPEND oddrun_compile_flags
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  # ELF linkers take these three together; others (Apple's, for one) have
  # no -z and refuse them all.
  oddrun_probe_flags(LINK oddrun_z_flags "-Wl,-z,relro,-z,now,-z,noexecstack")
  if(oddrun_z_flags)
    list(APPEND oddrun_link_flags -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  endif()
endif()

# Builds that do not depend on where or when they are made: no build path in
# the binaries, and no link time in a Windows executable's header. The
# packages take their file times from SOURCE_DATE_EPOCH (packaging.cmake).
if(PROJECT_IS_TOP_LEVEL)
  # The tests and benchmark that link the shared library get CMake's build run
  # path relative to themselves (CMAKE_BUILD_RPATH_USE_ORIGIN), with no trace
  # of the build folder's name; the program's own is its install's (see
  # install.cmake).
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
  oddrun_probe_flags(COMPILE oddrun_prefix_map -ffile-prefix-map=old=new)
  if(oddrun_prefix_map)
    list(APPEND oddrun_compile_flags
      -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  endif()
  if(WIN32)
    oddrun_probe_flags(LINK oddrun_link_flags -Wl,--no-insert-timestamp)
  endif()
endif()

# oddrun's own Windows programs (the program, its tests and benchmark) with
# the static library take the C++ runtime statically too, so that each .exe
# needs no DLL beside it; with the shared library they take the runtime's
# DLLs, as oddrun.dll does, so that they share one runtime (one std::cout).
# A caller's programs link as its own build says.
if(PROJECT_IS_TOP_LEVEL AND MINGW AND NOT BUILD_SHARED_LIBS)
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static>")
endif()

# Gives one of the project's own targets the flags above.
function(oddrun_project_flags target)
  target_compile_options(${target} PRIVATE ${oddrun_compile_flags})
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
    target_link_options(${target} PRIVATE ${oddrun_link_flags})
  endif()
  if(oddrun_pie)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
endfunction()
