#include <array>
#include <cerrno>
#include <charconv>
#include <limits>
#include <ostream>

#include "console/console.h"
#include "platform/env.h"

// std::cout, without <iostream> where that would run code before main.
// libstdc++ before release 13 gives every file that includes <iostream> a
// static object whose constructor runs at start-up, so linking this file
// would run it in every caller's process. There the stream is named by the
// symbol libstdc++ defines it under, _ZSt4cout: the Itanium C++ ABI's name
// of std::cout, which ELF targets and 64-bit mingw-w64 (its one underscore-
// free Windows target) both use; 32-bit Windows would prefix an underscore,
// so it takes the #else. The declaration must say what libstdc++ defines
// there, an object of type std::ostream (see its <iostream>). Guarded by the
// tests library.no_start_up_code (no initialiser in any object) and
// consumer.subdirectory's early program (output from a static initialiser).
// Delete it, keeping the #else, once the oldest supported libstdc++ is 13.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && \
    (defined(__ELF__) || defined(_WIN64))
namespace oddrun::detail {
extern std::ostream standard_output __asm__("_ZSt4cout");
}  // namespace oddrun::detail
namespace {
std::ostream& named_stream() { return oddrun::detail::standard_output; }
}  // namespace
#else
#include <iostream>
namespace {
std::ostream& named_stream() { return std::cout; }
}  // namespace
#endif

namespace {

// std::cout, constructed if the standard library has not done so yet: a
// call from a static initialiser may come before the standard library's own
// start-up has run, and constructing an Init object constructs the streams.
std::ostream& out() {
  static const std::ios_base::Init streams;
  return named_stream();
}

// Puts errno back as the caller left it when a call ends: the writes and the
// platform's calls may set it, and a call promises to leave it alone.
class ErrnoKept {
 public:
  ErrnoKept() = default;
  ~ErrnoKept() { errno = saved_; }
  ErrnoKept(const ErrnoKept&) = delete;
  ErrnoKept& operator=(const ErrnoKept&) = delete;

 private:
  int saved_ = errno;
};

// Writes exactly `bytes`, unformatted, and clears a pending field width as a
// formatted write would. The width is cleared only when one is pending, so
// that calls from several threads touch only what the stream's own writes
// do.
void write(std::string_view bytes) {
  std::ostream& stream = out();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (stream.width() != 0) {
    stream.width(0);
  }
}

// A count of milliseconds as the sleep takes it (see console.h).
std::uint32_t whole_ms(double ms) {
  // Written as "not above zero" so that NaN, which compares false with
  // everything, lands here too.
  if (!(ms > 0.0)) {
    return 0;
  }
  // 0xFFFFFFFF means "forever" to the Windows sleep.
  if (ms >= 4294967295.0) {
    return 4294967294U;
  }
  return static_cast<std::uint32_t>(ms);  // in range: truncates toward zero
}

// The pause after a value: lets the platform show what was written, then
// sleeps.
void pause_ms(std::uint32_t ms) {
  oddrun::platform::show_before_pause(out());
  oddrun::platform::sleep_ms(ms);
}

void end_line(bool line_end) {
  if (line_end) {
    out().put('\n');
  }
}

// What every form of say does after writing its value.
void pause_then_end(double pause, bool line_end) {
  pause_ms(whole_ms(pause * 1000.0));
  end_line(line_end);
}

}  // namespace

// The text arrives as a copy of the caller's, by design.
// cppcheck-suppress passedByValue
void say(std::string text, double pause, bool line_end) {
  const ErrnoKept kept;
  write(text);
  pause_then_end(pause, line_end);
}

void say(std::int32_t value, double pause, bool line_end) {
  const ErrnoKept kept;
  // A sign and ten digits: enough for every 32-bit value, so it cannot fail.
  std::array<char, std::numeric_limits<std::int32_t>::digits10 + 2> digits{};
  const std::to_chars_result written =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  write(std::string_view(
      digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
  pause_then_end(pause, line_end);
}

void say(char value, double pause, bool line_end) {
  const ErrnoKept kept;
  write(std::string_view(&value, 1));
  pause_then_end(pause, line_end);
}

void say(bool value, double pause, bool line_end) {
  const ErrnoKept kept;
  write(value ? "True" : "False");
  pause_then_end(pause, line_end);
}

// cppcheck-suppress passedByValue
void ysay(std::string text, double pause, bool line_end) {
  const ErrnoKept kept;
  if (text.empty()) {
    write({});  // clears a pending width, as every form does
  } else {
    // Multiply first, then divide, then truncate once: every byte gets the
    // same count, and the truncation loses under 1 ms per byte.
    const std::uint32_t each =
        whole_ms(pause * 1000.0 / static_cast<double>(text.size()));
    for (const char& byte : text) {
      write(std::string_view(&byte, 1));
      pause_ms(each);
    }
  }
  end_line(line_end);
}
