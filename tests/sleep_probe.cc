// Calls the output functions with a few pauses, for a check of the exact
// platform calls they make: a pause of 0 ms, pauses spread by ysay, and
// per-byte pauses that truncate to 0.
#include <oddrun/console/console.h>

int main() {
  say(1, 0.0, false);       // 0 ms
  ysay("abc", 0.3, true);   // 100 ms after each byte
  ysay("de", 0.001, true);  // 0 ms after each byte
  say('x', 0.002, true);    // 2 ms
  return 0;
}
