// A caller's program that links only the library and writes "y" lines for
// ever, like yes(1), 4096 bytes a call so that a pipe's buffer fills at once
// however busy the machine. Nothing in it touches signals, so a reader that
// goes away must end it with SIGPIPE, as it would any such program.
#include <string>

#include <oddrun/console/console.h>

int main() {
  std::string lines;
  for (int i = 0; i < 2048; ++i) {
    lines += "y\n";
  }
  for (;;) {
    say(lines, 0.0, false);
  }
}
