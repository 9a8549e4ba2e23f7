// say and ysay from a static initialiser, in a file that includes neither
// <iostream> nor anything that does, before any other start-up code of the
// program could have made the standard streams. Writes
//   early ab
//   main
#include <oddrun/console/console.h>

namespace {
const bool said_early = [] {
  say("early ", 0.0, false);
  ysay("ab", 0.002, true);
  return true;
}();
}  // namespace

int main() {
  say(said_early ? "main" : "?", 0.0, true);
  return 0;
}
