#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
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
// consumer.subdirectory_output (the early program: output from a static
// initialiser).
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

// Puts errno, and Windows' last-error value, back as the caller left them
// when a call ends: the writes and the platform's calls may set them (the C
// runtime's first write on Windows, say), and a call promises to leave them
// alone.
class ErrorsKept {
 public:
  ErrorsKept() = default;
  ~ErrorsKept() {
    oddrun::platform::set_last_error(last_error_);
    errno = saved_;
  }
  ErrorsKept(const ErrorsKept&) = delete;
  ErrorsKept& operator=(const ErrorsKept&) = delete;

 private:
  int saved_ = errno;
  std::uint32_t last_error_ = oddrun::platform::last_error();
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

// `x` as a double. A floating-point unit may hold a result at more precision
// than a double's between operations (the 387 unit of 32-bit x86 keeps 64
// bits of mantissa, and GCC does not round it even at an assignment in
// C++); a value read back from a volatile double is a double. Elsewhere it
// changes nothing.
double as_double(double x) {
  const volatile double stored = x;
  return stored;
}

// `a / b` rounded once to the nearest double, as IEEE division gives it,
// for finite a >= b >= 1. A unit that divides at more precision and then
// rounds to double may land one unit in the last place away (double
// rounding), so the quotient is the one value here rounded to double. q is
// then still one of the two doubles around the quotient, so the remainder
// a - q * b is a double, and a fused multiply-add gives it exactly; it says
// which side of the midpoint the quotient lies. Nothing else needs
// rounding: the remainder and the half gap are exact.
double quotient(double a, double b) {
  const double q = as_double(a / b);
  const double remainder = std::fma(-q, b, a);
  if (remainder == 0.0) {
    return q;
  }
  const double toward =
      remainder > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
  const double next = std::nextafter(q, toward);
  // b times half the gap to the neighbour: a power of two times b, exact.
  const double half_gap = b * (std::fabs(next - q) * 0.5);
  // Never a tie: the quotient of two doubles is never exactly halfway
  // between two doubles (a midpoint's significand is odd and one bit longer
  // than a double's, and so would be that of a = midpoint * b).
  return std::fabs(remainder) < half_gap ? q : next;
}

// A pause of `seconds` shared by `bytes` bytes (1 for say), as the count of
// milliseconds the sleep takes (see console.h): seconds * 1000.0, then
// divided by the count of bytes, each step rounded to double as IEEE double
// arithmetic does on every target, then truncated toward zero. The product
// of a double and 1000 (7 significant bits) has at most 60 significant
// bits, so a unit that keeps 64 holds it exactly and as_double rounds it
// once; the quotient is rounded once by quotient(). The count of bytes is
// exact as a double wherever a unit keeps extra precision: there size_t
// has 32 bits.
std::uint32_t whole_ms(double seconds, std::size_t bytes) {
  constexpr std::uint32_t kLongest = 4294967294U;  // 0xFFFFFFFF: "forever"
  const double total = as_double(seconds * 1000.0);
  const auto count = static_cast<double>(bytes);
  // Written as "not at least the count" so that NaN, which compares false
  // with everything, lands here too, with negative and zero pauses. A total
  // below the count gives a share below 1 (a quotient of doubles a < b
  // rounds below 1), so 0 ms.
  if (!(total >= count)) {
    return 0;
  }
  if (std::isinf(total)) {
    return kLongest;
  }
  const double share = quotient(total, count);
  if (share >= 4294967295.0) {
    return kLongest;
  }
  return static_cast<std::uint32_t>(share);  // in range: truncates toward zero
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
  pause_ms(whole_ms(pause, 1));
  end_line(line_end);
}

}  // namespace

// The text arrives as a copy of the caller's, by design.
// cppcheck-suppress passedByValue
void say(std::string text, double pause, bool line_end) {
  const ErrorsKept kept;
  write(text);
  pause_then_end(pause, line_end);
}

void say(std::int32_t value, double pause, bool line_end) {
  const ErrorsKept kept;
  // A sign and ten digits: enough for every 32-bit value, so it cannot fail.
  std::array<char, std::numeric_limits<std::int32_t>::digits10 + 2> digits{};
  const std::to_chars_result written =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  write(std::string_view(
      digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
  pause_then_end(pause, line_end);
}

void say(char value, double pause, bool line_end) {
  const ErrorsKept kept;
  write(std::string_view(&value, 1));
  pause_then_end(pause, line_end);
}

void say(bool value, double pause, bool line_end) {
  const ErrorsKept kept;
  write(value ? "True" : "False");
  pause_then_end(pause, line_end);
}

// cppcheck-suppress passedByValue
void ysay(std::string text, double pause, bool line_end) {
  const ErrorsKept kept;
  if (text.empty()) {
    write({});  // clears a pending width, as every form does
  } else {
    // Multiply first, then divide, then truncate once: every byte gets the
    // same count, and the truncation loses under 1 ms per byte.
    const std::uint32_t each = whole_ms(pause, text.size());
    for (const char& byte : text) {
      write(std::string_view(&byte, 1));
      pause_ms(each);
    }
  }
  end_line(line_end);
}
