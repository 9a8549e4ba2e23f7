// The caller's headers and oddrun's side by side. Writes
//   the caller's console
//   114514 120 42
#include <console/console.h>
#include <oddrun/console/console.h>
#include <oddrun/util/util.h>
#include <util/util.h>

int main() {
  say(caller::console_name(), 0.0, true);
  say(please(), 0.0, false);
  say(' ', 0.0, false);
  say(jiecheng(5), 0.0, false);
  say(' ', 0.0, false);
  say(caller::twice(21), 0.0, true);
  return 0;
}
