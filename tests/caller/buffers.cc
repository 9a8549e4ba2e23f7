// A caller that puts buffers of its own in std::cout, on a terminal.
//   buffers file PATH  says 1, then three texts into a std::filebuf on PATH,
//                      checking after each that the file is still empty
//                      (its bytes held across the pauses), then 2 back on
//                      the terminal: writes "1\n2\n", each number before
//                      its pause, and PATH ends with "fff".
//   buffers null       no buffer at all, before the first call: says a
//                      number, which goes nowhere, and exits 0.
//   buffers later PATH (POSIX) its first pause with stdout away from the
//                      terminal (on /dev/null), then back on it, with a
//                      std::filebuf on PATH in std::cout, as file does:
//                      writes "2\n", and PATH ends with "fff".
//   buffers stdio-filebuf PATH, buffers stdio-sync-filebuf PATH
//                      the same as file, with libstdc++'s own buffer types
//                      (those it gives std::cout) on a FILE* of the
//                      caller's, opened on PATH; with another standard
//                      library, say so and exit 3.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <oddrun/console/console.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#if __has_include(<ext/stdio_filebuf.h>) && \
    __has_include(<ext/stdio_sync_filebuf.h>)
#include <ext/stdio_filebuf.h>
#include <ext/stdio_sync_filebuf.h>
#define CALLER_STDIO_BUFFERS 1
#endif

namespace {

// Says 1, then three texts into `file` in std::cout, checking after each
// that PATH is still empty, then 2 back on the terminal.
int held_across_pauses(std::streambuf& file, const char* path) {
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
  return 0;
}

int into_file(const char* path) {
  say(std::int32_t{1}, 0.5, true);
  std::filebuf file;
  if (file.open(path, std::ios::out | std::ios::trunc) == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  const int status = held_across_pauses(file, path);
  file.close();
  if (status == 0) {
    std::fprintf(
        stderr, "the file held its bytes across 3 pauses, then got %llu\n",
        static_cast<unsigned long long>(std::filesystem::file_size(path)));
  }
  return status;
}

#if !defined(_WIN32)
// The first pause toward no terminal, the others toward it again.
int terminal_later(const char* path) {
  const int terminal = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (terminal < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) {
    std::fputs("cannot move stdout\n", stderr);
    return 1;
  }
  close(null);
  say(std::int32_t{1}, 0.01, true);
  std::cout.flush();
  std::fflush(stdout);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  std::filebuf file;
  if (file.open(path, std::ios::out | std::ios::trunc) == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  return held_across_pauses(file, path);
}
#endif

#if defined(CALLER_STDIO_BUFFERS)
template <typename Buffer>
int into_stdio(const char* path) {
  say(std::int32_t{1}, 0.5, true);
  std::FILE* const file = std::fopen(path, "w");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
  }
  int status = 0;
  {
    Buffer buffer(file);
    status = held_across_pauses(buffer, path);
  }
  std::fclose(file);
  if (status == 0) {
    std::fprintf(
        stderr, "the FILE* held its bytes across 3 pauses, then got %llu\n",
        static_cast<unsigned long long>(std::filesystem::file_size(path)));
  }
  return status;
}

// stdio_filebuf takes the open mode too.
struct OwnStdioFilebuf : __gnu_cxx::stdio_filebuf<char> {
  explicit OwnStdioFilebuf(std::FILE* file)
      : __gnu_cxx::stdio_filebuf<char>(file, std::ios::out) {}
};
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "file" && argc == 3) {
    return into_file(argv[2]);
  }
  if ((mode == "stdio-filebuf" || mode == "stdio-sync-filebuf") && argc == 3) {
#if defined(CALLER_STDIO_BUFFERS)
    return mode == "stdio-filebuf"
               ? into_stdio<OwnStdioFilebuf>(argv[2])
               : into_stdio<__gnu_cxx::stdio_sync_filebuf<char>>(argv[2]);
#else
    std::fputs("this standard library has no stdio buffers\n", stderr);
    return 3;
#endif
  }
#if !defined(_WIN32)
  if (mode == "later" && argc == 3) {
    return terminal_later(argv[2]);
  }
#endif
  if (mode == "null") {
    std::cout.rdbuf(nullptr);
    say(std::int32_t{1}, 0.01, true);
    return 0;
  }
  std::fputs(
      "usage: buffers file|stdio-filebuf|stdio-sync-filebuf|later PATH | "
      "buffers null\n",
      stderr);
  return 2;
}
