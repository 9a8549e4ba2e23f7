#include "console/console.h"
#include "platform/env.h"

// The text arrives as a copy of the caller's, by design.
// cppcheck-suppress passedByValue
void ysay(std::string text, double pause, bool line_end) {
  if (text.empty()) {
    oddrun::detail::write({});  // clears a pending width, as every form does
  } else {
    // Multiply first, then divide, then truncate once: every byte gets the
    // same count, and the truncation loses under 1 ms per byte.
    const std::uint32_t each = oddrun::platform::whole_ms(
        pause * 1000.0 / static_cast<double>(text.size()));
    for (const char& byte : text) {
      oddrun::detail::write(std::string_view(&byte, 1));
      oddrun::detail::pause_ms(each);
    }
  }
  oddrun::detail::end_line(line_end);
}
