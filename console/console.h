// Paced writing to standard output: a value or a text, then a pause, then an
// optional line end. Values are written byte for byte, whatever format flags
// or locale std::cout carries; a pending field width is cleared, as a
// formatted write would. Nothing is flushed.
//
// A pause is in seconds. It becomes pause * 1000.0 milliseconds truncated
// toward zero; NaN and negative pauses sleep 0 ms, and anything at or above
// 4294967295 ms sleeps 4294967294 ms. The sleep happens even when it is 0 ms.
//
// On POSIX, a program that links these functions ignores SIGPIPE (a write to
// a reader that has gone fails instead of ending the process), and its
// stdout is unbuffered from before main when it is a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// Writes every byte of `text` (NUL included), pauses, then writes "\n" if
// `line_end` is set.
void say(std::string text, double pause, bool line_end);
// Writes `value` in decimal ("-7", "0", no padding or grouping), pauses, then
// writes "\n" if `line_end` is set.
void say(std::int32_t value, double pause, bool line_end);
// Writes the character itself, pauses, then writes "\n" if `line_end` is set.
void say(char value, double pause, bool line_end);
// Writes "True" or "False", pauses, then writes "\n" if `line_end` is set.
void say(bool value, double pause, bool line_end);

// Writes `text` one byte at a time, pausing after each byte for
// pause * 1000.0 / text.size() milliseconds (truncated), then writes "\n" if
// `line_end` is set. An empty text does not pause at all.
void ysay(std::string text, double pause, bool line_end);

// Texts of other types reach the std::string forms through the templates
// below: C strings (const char* or char*; a null pointer is an empty text,
// and the text ends at the first NUL), string literals, std::string_view
// (every byte of the view, NUL included) and any type that converts to
// const char* or std::string_view. Every other type (long, unsigned, 64-bit
// integers, short, enums, floating point, signed and unsigned char, wide and
// UTF texts, nullptr) is refused at compile time instead of being narrowed
// or reinterpreted; ysay also refuses integers, chars and bools.
namespace oddrun::detail {

// Writes exactly `bytes` to std::cout, unformatted, and clears a pending
// field width as a formatted write would. Every form writes through it.
void write(std::string_view bytes);

template <typename T>
inline constexpr bool is_c_text =
    std::is_convertible_v<const T&, const char*> && !std::is_null_pointer_v<T>;

template <typename T>
inline constexpr bool is_text =
    is_c_text<T> || (std::is_convertible_v<const T&, std::string_view> &&
                     !std::is_null_pointer_v<T>);

// The text a text-like value stands for.
template <typename T>
std::string text_of(const T& value) {
  if constexpr (is_c_text<T>) {
    const char* text = value;
    return text == nullptr ? std::string() : std::string(text);
  } else {
    return std::string(std::string_view(value));
  }
}

}  // namespace oddrun::detail

template <typename T>
void say(const T& value, double pause, bool line_end) {
  static_assert(oddrun::detail::is_text<T>,
                "say takes a text (std::string, a C string, std::string_view "
                "or a type that converts to one), a std::int32_t, a char or a "
                "bool; convert other values explicitly");
  if constexpr (oddrun::detail::is_text<T>) {
    say(oddrun::detail::text_of(value), pause, line_end);
  }
}

template <typename T>
void ysay(const T& value, double pause, bool line_end) {
  static_assert(oddrun::detail::is_text<T>,
                "ysay takes a text (std::string, a C string, std::string_view "
                "or a type that converts to one); convert other values "
                "explicitly");
  if constexpr (oddrun::detail::is_text<T>) {
    ysay(oddrun::detail::text_of(value), pause, line_end);
  }
}
