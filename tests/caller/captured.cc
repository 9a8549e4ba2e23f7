// A caller that points std::cout at a buffer of its own: say's bytes land
// there, so the library writes through the caller's std::cout (one C++
// runtime, a shared library's too). Writes "captured: into mine".
#include <iostream>
#include <sstream>

#include <oddrun/console/console.h>

int main() {
  std::stringstream mine;
  std::streambuf* const own = std::cout.rdbuf(mine.rdbuf());
  say("into mine", 0.0, true);
  std::cout.rdbuf(own);
  std::cout << "captured: " << mine.str();
  return 0;
}
