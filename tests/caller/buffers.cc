// A caller that puts buffers of its own in std::cout, on a terminal.
//   buffers file PATH  says 1, then three texts into a std::filebuf on PATH,
//                      checking after each that the file is still empty
//                      (its bytes held across the pauses), then 2 back on
//                      the terminal: writes "1\n2\n", each number before
//                      its pause, and PATH ends with "fff".
//   buffers null       no buffer at all, before the first call: says a
//                      number, which goes nowhere, and exits 0.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <oddrun/console/console.h>

namespace {

int into_file(const char* path) {
  say(std::int32_t{1}, 0.5, true);
  std::filebuf file;
  if (file.open(path, std::ios::out | std::ios::trunc) == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  std::streambuf* const own = std::cout.rdbuf(&file);
  for (int i = 0; i < 3; ++i) {
    say("f", 0.1, false);
    const std::uintmax_t held = std::filesystem::file_size(path);
    if (held != 0) {
      std::cout.rdbuf(own);
      std::fprintf(stderr, "the file got %llu bytes at pause %d\n",
                   static_cast<unsigned long long>(held), i + 1);
      return 1;
    }
  }
  std::cout.rdbuf(own);
  say(std::int32_t{2}, 0.5, true);
  file.close();
  std::fprintf(
      stderr, "the file held its bytes across 3 pauses, then got %llu\n",
      static_cast<unsigned long long>(std::filesystem::file_size(path)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "file" && argc == 3) {
    return into_file(argv[2]);
  }
  if (mode == "null") {
    std::cout.rdbuf(nullptr);
    say(std::int32_t{1}, 0.01, true);
    return 0;
  }
  std::fputs("usage: buffers file PATH | buffers null\n", stderr);
  return 2;
}
