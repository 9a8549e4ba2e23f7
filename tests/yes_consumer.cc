// A caller's program that links only the library and writes "y" lines for
// ever, like yes(1). Nothing in it touches signals, so a reader that goes
// away must end it with SIGPIPE, as it would any such program.
#include <oddrun/console/console.h>

int main() {
  for (;;) {
    say('y', 0.0, true);
  }
}
