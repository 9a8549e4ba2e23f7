# Cross-build for another Debian architecture with Debian's cross compilers
# (g++-<triplet>) and run its programs under qemu-user: set
# ODDRUN_DEBIAN_ARCH to the architecture's Debian name (arm64, i386, s390x,
# ...). The GNU triplet, the processor and the emulator are derived from
# that name by dpkg-architecture, so no architecture is listed here.
set(ODDRUN_DEBIAN_ARCH "" CACHE STRING "The Debian architecture to build for (arm64, i386, s390x)")
if(NOT ODDRUN_DEBIAN_ARCH)
  message(FATAL_ERROR "set ODDRUN_DEBIAN_ARCH to a Debian architecture name (arm64, i386, s390x)")
endif()
# try_compile projects read this file too, and need the name.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ODDRUN_DEBIAN_ARCH)

function(oddrun_debian_arch_query variable result)
  execute_process(COMMAND dpkg-architecture -f -a ${ODDRUN_DEBIAN_ARCH} -q ${variable}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE failed)
  if(failed OR NOT value)
    message(FATAL_ERROR "dpkg-architecture does not know the architecture '${ODDRUN_DEBIAN_ARCH}'")
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()
oddrun_debian_arch_query(DEB_HOST_GNU_TYPE oddrun_triplet)   # aarch64-linux-gnu
oddrun_debian_arch_query(DEB_HOST_GNU_CPU oddrun_gnu_cpu)    # aarch64, i686
oddrun_debian_arch_query(DEB_HOST_ARCH_CPU oddrun_deb_cpu)   # arm64, i386

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${oddrun_gnu_cpu})
set(CMAKE_C_COMPILER ${oddrun_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${oddrun_triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${oddrun_triplet})

# Debian's cross libraries live under /usr/<triplet>.
set(CMAKE_FIND_ROOT_PATH /usr/${oddrun_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user names its emulators by the GNU processor (qemu-aarch64) or, where
# that differs, by Debian's (qemu-i386 for i686).
find_program(ODDRUN_QEMU NAMES qemu-${oddrun_gnu_cpu} qemu-${oddrun_deb_cpu})
# -L makes the target's loader find its libraries under Debian's cross
# folder; but the loader also reads the host's /etc/ld.so.cache, which on an
# amd64 host lists its own 32-bit libraries (/lib32, libc6-i386) for i386
# programs, and threads then hang in them. LD_LIBRARY_PATH, for the target
# program alone, puts the cross folder's libraries first.
if(ODDRUN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ODDRUN_QEMU} -L /usr/${oddrun_triplet}
      -E LD_LIBRARY_PATH=/usr/${oddrun_triplet}/lib)
endif()
