#include <charconv>
#include <iostream>
#include <limits>

#include "console/console.h"
#include "platform/env.h"

namespace {

void write(std::string_view bytes) {
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What every form does after writing its value: the pause, then the line end.
void pause_then_end(double pause, bool line_end) {
  sleep_ms(whole_ms(pause * 1000.0));
  if (line_end) {
    std::cout.put('\n');
  }
}

}  // namespace

void say(std::string text, double pause, bool line_end) {
  write(text);
  pause_then_end(pause, line_end);
}

void say(std::int32_t value, double pause, bool line_end) {
  char digits[std::numeric_limits<std::int32_t>::digits10 + 2];  // sign + 10
  const auto [end, error] =
      std::to_chars(std::begin(digits), std::end(digits), value);
  static_cast<void>(error);  // cannot fail: the buffer fits every int32
  write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  pause_then_end(pause, line_end);
}

void say(char value, double pause, bool line_end) {
  std::cout.put(value);
  pause_then_end(pause, line_end);
}

void say(bool value, double pause, bool line_end) {
  write(value ? "True" : "False");
  pause_then_end(pause, line_end);
}

void say(const char* text, double pause, bool line_end) {
  say(std::string(text == nullptr ? "" : text), pause, line_end);
}

void say(std::string_view text, double pause, bool line_end) {
  say(std::string(text), pause, line_end);
}
