// Two threads calling every form of say and ysay at once, built with
// ThreadSanitizer from the library's own sources: any data race ends the
// run with TSan's report and exit status 66. Writes to whatever stdout is.
#include <cstdint>
#include <string>
#include <thread>

#include "console/console.h"

namespace {

void every_form(char mark) {
  for (int i = 0; i < 200; ++i) {
    say(std::string(1, mark), 0.0, false);
    say(std::int32_t{i}, 0.0, false);
    say(mark, 0.0, false);
    say(i % 2 == 0, 0.0, true);
    ysay("ab", 0.0, true);
  }
}

}  // namespace

int main() {
  std::thread other(every_form, 'b');
  every_form('a');
  other.join();
  return 0;
}
