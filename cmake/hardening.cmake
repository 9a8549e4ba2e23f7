# Hardened code generation for the native program: position-independent
# executable, full RELRO, stack protector, fortified libc calls and a
# non-executable stack.
add_library(oddrun_hardening INTERFACE)
if(NOT WIN32 AND NOT ODDRUN_SANITIZE)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(oddrun_hardening INTERFACE
    -fstack-protector-strong -fstack-clash-protection
    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  target_link_options(oddrun_hardening INTERFACE
    -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
endif()
