// A caller that unties std::cout from C's stdio, a common idiom, writes "p"
// through printf, then says numbers, each with a one-second pause before
// its line end. On a terminal the "p" and each number must show before the
// pause, in the order written. A static initialiser makes the first pause,
// before main unties anything:
//   unsynced          unties first: "p1\n2\n3\n"
//   unsynced late     says 1 first, then unties: "1\np2\n3\n"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ios>

#include <oddrun/console/console.h>

namespace {
// The first pause of the process, from a static initialiser: it writes
// nothing.
const bool paused_early = [] {
  say("", 0.0, false);
  return true;
}();
}  // namespace

int main(int argc, char** argv) {
  const bool late = argc > 1 && std::strcmp(argv[1], "late") == 0;
  std::int32_t n = 1;
  if (late) {
    say(n++, 1.0, true);
  }
  std::ios::sync_with_stdio(false);
  std::printf("p");
  for (; n <= 3; ++n) {
    say(n, 1.0, true);
  }
  return paused_early ? 0 : 1;
}
