// A caller that unties std::cout from C's stdio, a common idiom, then says
// three numbers, each with a one-second pause before its line end. On a
// terminal each number must show before its pause.
#include <cstdint>
#include <ios>

#include <oddrun/console/console.h>

int main() {
  std::ios::sync_with_stdio(false);
  for (std::int32_t n = 1; n <= 3; ++n) {
    say(n, 1.0, true);
  }
  return 0;
}
