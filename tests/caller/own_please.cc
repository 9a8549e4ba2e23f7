// A caller that defines its own global please(), with oddrun's parameters,
// and says what it returns. Against the static library the linker takes
// this one and leaves oddrun's out: writes "mine". With
// CALLER_ALSO_JIECHENG it also calls jiecheng, which oddrun defines beside
// its please(), and the link fails with a duplicate symbol.
#include <string>

#include <oddrun/console/console.h>
#include <oddrun/util/util.h>

std::string please() { return "mine"; }

int main() {
  say(please(), 0.0, true);
#if defined(CALLER_ALSO_JIECHENG)
  say(jiecheng(3), 0.0, true);
#endif
  return 0;
}
