// A caller that unties std::cout from C's stdio, a common idiom, writes "p"
// through printf, then says three numbers, each with a one-second pause
// before its line end. On a terminal the "p" and each number must show
// before the pause, in the order written: "p1\n2\n3\n".
#include <cstdint>
#include <cstdio>
#include <ios>

#include <oddrun/console/console.h>

int main() {
  std::ios::sync_with_stdio(false);
  std::printf("p");
  for (std::int32_t n = 1; n <= 3; ++n) {
    say(n, 1.0, true);
  }
  return 0;
}
