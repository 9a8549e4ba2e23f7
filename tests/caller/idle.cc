// Links the library (unless CALLER_WITHOUT_ODDRUN) and never calls it:
// keeps the address of say so that the library's objects are linked in,
// then writes 20000 short lines through std::cout. With the argument
// "count" it reports on stderr how many write calls the process made, from
// /proc/self/io ("syscw N"); linking the library must not change it.
#include <fstream>
#include <iostream>
#include <string>

#if !defined(CALLER_WITHOUT_ODDRUN)
#include <oddrun/console/console.h>
#endif

int main(int argc, char** argv) {
#if !defined(CALLER_WITHOUT_ODDRUN)
  void (*volatile kept)(int, double, bool) = &say;
  static_cast<void>(kept);
#endif
  for (int i = 0; i < 20000; ++i) {
    std::cout << "line " << i << '\n';
  }
  std::cout.flush();
  if (argc > 1 && std::string(argv[1]) == "count") {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
      if (key == "syscw:") {
        std::cerr << "syscw " << value << '\n';
      }
    }
  }
  return 0;
}
