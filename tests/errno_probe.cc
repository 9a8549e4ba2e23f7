// Sets errno, then calls every form of say and ysay, with pauses of 0 and
// 1 ms, and checks after each call that errno is as it was; says on stderr
// which call changed it. Its stdout is what the harness makes it (a pipe, a
// file), where the library's terminal test sets errno on POSIX.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <oddrun/console/console.h>

int main() {
  constexpr int kMarker = EDOM;
  int changed = 0;
  const auto expect_kept = [&](const char* call) {
    if (errno != kMarker) {
      static_cast<void>(
          std::fprintf(stderr, "%s left errno at %d\n", call, errno));
      ++changed;
    }
    errno = kMarker;
  };
  for (const double pause : {0.0, 0.001}) {
    errno = kMarker;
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
    static_cast<void>(std::fputs("errno kept by every call\n", stderr));
  }
  return changed == 0 ? 0 : 1;
}
