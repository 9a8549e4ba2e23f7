#include <array>
#include <charconv>
#include <iostream>
#include <limits>

#include "console/console.h"
#include "platform/env.h"

namespace {

// What every form does after writing its value: the pause, then the line end.
void pause_then_end(double pause, bool line_end) {
  oddrun::platform::sleep_ms(oddrun::platform::whole_ms(pause * 1000.0));
  if (line_end) {
    std::cout.put('\n');
  }
}

}  // namespace

namespace oddrun::detail {

void write(std::string_view bytes) {
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::cout.width(0);
}

}  // namespace oddrun::detail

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
