// Every form of each function: types a line out, says a value of each
// type, and prints what the utilities return. It writes
//   typed out
//   text -7 c True
//   114514
//   120
#include <oddrun/console/console.h>
#include <oddrun/util/util.h>

#include <cstdint>

int main() {
  ysay("typed out", 0.09, true);  // 10 ms after each of the 9 bytes
  say("text ", 0.0, false);
  say(std::int32_t{-7}, 0.0, false);
  say(' ', 0.0, false);
  say('c', 0.0, false);
  say(' ', 0.0, false);
  say(true, 0.0, true);
  say(please(), 0.0, true);
  say(jiecheng(5), 0.0, true);
  return 0;
}
