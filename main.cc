// The program: writes 1, 21, 2, 23, ... 15, 49, one number a line, with a
// one-second pause after each number, and exits with status 0.
#include <cstdint>

#include "console/console.h"
#include "platform/env.h"

namespace {

// The program's own start-up, before main: a reader that goes away must not
// end the run, which still writes on (each write failing) and exits 0.
[[maybe_unused]] const bool started = [] {
  oddrun::platform::ignore_broken_pipe();
  return true;
}();

}  // namespace

int main() {
  std::int32_t pair = 1;
  std::int32_t odd = 21;
  std::int32_t total = 21;  // sum of the odd numbers written so far
  for (;;) {
    say(pair, 1.0, true);
    say(odd, 1.0, true);
    if (total == 525) {
      return 0;
    }
    pair += 1;
    odd += 2;
    total += odd;
  }
}
