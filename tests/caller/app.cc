// Writes "21 and 114514", then, a byte every 10 ms, "ok".
#include <oddrun/console/console.h>
#include <oddrun/util/util.h>

int main() {
  say(21, 0.0, false);
  say(" and ", 0.0, false);
  say(please(), 0.0, true);
  ysay("ok", 0.02, true);
}
