// Sets errno (and on Windows the thread's last-error value), then calls
// every form of say and ysay, with pauses of 0 and 1 ms, and checks after
// each call that both are as they were; says on stderr which call changed
// which. Its stdout is what the harness makes it (a pipe, a file), where
// the library's terminal test sets errno on POSIX and the last error on
// Windows.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

#include <oddrun/console/console.h>

namespace {

constexpr int kMarker = EDOM;

#if defined(_WIN32)
constexpr DWORD kLastErrorMarker = ERROR_FILE_EXISTS;
void set_last_error() { SetLastError(kLastErrorMarker); }
// The last-error value, or kLastErrorMarker where there is none.
unsigned long last_error() { return GetLastError(); }
#else
constexpr unsigned long kLastErrorMarker = 0;
void set_last_error() {}
unsigned long last_error() { return kLastErrorMarker; }
#endif

}  // namespace

int main() {
  int changed = 0;
  const auto expect_kept = [&](const char* call) {
    if (errno != kMarker) {
      static_cast<void>(
          std::fprintf(stderr, "%s left errno at %d\n", call, errno));
      ++changed;
    }
    if (last_error() != kLastErrorMarker) {
      static_cast<void>(std::fprintf(stderr, "%s left the last error at %lu\n",
                                     call, last_error()));
      ++changed;
    }
    errno = kMarker;
    set_last_error();
  };
  for (const double pause : {0.0, 0.001}) {
    errno = kMarker;
    set_last_error();
    say(std::string("text"), pause, true);
    expect_kept("say(text)");
    say(std::int32_t{21}, pause, true);
    expect_kept("say(int)");
    say('c', pause, true);
    expect_kept("say(char)");
    say(true, pause, true);
    expect_kept("say(bool)");
    ysay("ab", pause, true);
    expect_kept("ysay");
  }
  if (changed == 0) {
    static_cast<void>(std::fputs(
        "errno (and on Windows the last error) kept by every call\n", stderr));
  }
  return changed == 0 ? 0 : 1;
}
