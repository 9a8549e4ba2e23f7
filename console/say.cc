#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <ostream>

#include "console/console.h"
#include "platform/env.h"

// std::cout, without <iostream> where that would run code before main.
// libstdc++ before release 13 gives every file that includes <iostream> a
// static object whose constructor runs at start-up, so linking this file
// would run it in every caller's process. There the stream is named by the
// symbol that libstdc++ defines it under; other standard libraries (libc++,
// libstdc++ from 13 on) start their streams inside themselves.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && \
    (defined(__ELF__) || defined(_WIN64))
namespace oddrun::detail {
extern std::ostream standard_output __asm__("_ZSt4cout");
namespace {
std::ostream& named_stream() { return standard_output; }
}  // namespace
}  // namespace oddrun::detail
#else
#include <iostream>
namespace oddrun::detail {
namespace {
std::ostream& named_stream() { return std::cout; }
}  // namespace
}  // namespace oddrun::detail
#endif

namespace oddrun::detail {

std::ostream& out() {
  // Constructing an Init object constructs the standard streams if nothing
  // has yet: a call from a static initialiser may come before the standard
  // library's own start-up has run.
  static const std::ios_base::Init streams;
  static_cast<void>(streams);
  return named_stream();
}

void write(std::string_view bytes) {
  std::ostream& stream = out();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  stream.width(0);
}

void pause_ms(std::uint32_t ms) {
  oddrun::platform::show_before_pause(out());
  oddrun::platform::sleep_ms(ms);
}

void end_line(bool line_end) {
  if (line_end) {
    out().put('\n');
  }
}

}  // namespace oddrun::detail

namespace {

// What every form does after writing its value: the pause, then the line end.
void pause_then_end(double pause, bool line_end) {
  oddrun::detail::pause_ms(oddrun::platform::whole_ms(pause * 1000.0));
  oddrun::detail::end_line(line_end);
}

}  // namespace

// The text arrives as a copy of the caller's, by design.
// cppcheck-suppress passedByValue
void say(std::string text, double pause, bool line_end) {
  oddrun::detail::write(text);
  pause_then_end(pause, line_end);
}

void say(std::int32_t value, double pause, bool line_end) {
  // A sign and ten digits: enough for every 32-bit value, so it cannot fail.
  std::array<char, std::numeric_limits<std::int32_t>::digits10 + 2> digits{};
  const std::to_chars_result written =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  oddrun::detail::write(std::string_view(
      digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
  pause_then_end(pause, line_end);
}

void say(char value, double pause, bool line_end) {
  oddrun::detail::write(std::string_view(&value, 1));
  pause_then_end(pause, line_end);
}

void say(bool value, double pause, bool line_end) {
  oddrun::detail::write(value ? "True" : "False");
  pause_then_end(pause, line_end);
}
