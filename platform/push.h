// How a pause pushes out what was written toward a terminal (a Windows
// console), by the rule console/console.h states, which both platform
// sources carry out alike through show_before_pause (env.h). Included by the
// one platform source of the build.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

// libstdc++'s own buffers of std::cout: one while it is synced with C's
// stdio, another once sync_with_stdio(false) has been called. Other
// standard libraries keep one buffer for std::cout (libc++'s
// sync_with_stdio changes nothing).
#if defined(__GLIBCXX__)
#include <ext/stdio_filebuf.h>
#include <ext/stdio_sync_filebuf.h>
#define ODDRUN_STDIO_BUFFERS 1
#endif

namespace oddrun::platform {

// Whether `buffer`, std::cout's at a pause, is the standard library's own
// (console/console.h): with libstdc++, told by its type and its FILE*;
// elsewhere, by being the one std::cout held at the first pause.
inline bool is_standard_buffer(std::streambuf* buffer) {
#if defined(ODDRUN_STDIO_BUFFERS)
  if (auto* synced =
          dynamic_cast<__gnu_cxx::stdio_sync_filebuf<char>*>(buffer)) {
    return synced->file() == stdout;
  }
  auto* unsynced = dynamic_cast<__gnu_cxx::stdio_filebuf<char>*>(buffer);
  return unsynced != nullptr && unsynced->file() == stdout;
#else
  static std::streambuf* const first = buffer;
  return buffer == first;
#endif
}

// At a pause, with `out` the stream the value went to: toward a terminal,
// pushes out C's stdout (what a caller wrote there came before the value),
// then `out`'s buffer if it is the standard library's own, ignoring any
// failure and leaving the stream's state alone. The buffer is judged at
// every pause, terminal or not, so that "the first pause" is the first.
inline void push_to_terminal(std::ostream& out, bool terminal) {
  std::streambuf* const buffer = out.rdbuf();
  const bool standard = buffer != nullptr && is_standard_buffer(buffer);
  if (terminal) {
    static_cast<void>(std::fflush(stdout));
    if (standard) {
      static_cast<void>(buffer->pubsync());
    }
  }
}

}  // namespace oddrun::platform
