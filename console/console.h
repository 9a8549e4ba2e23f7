// Paced writing to standard output: a value or a text, then a pause, then an
// optional line end. Values are written byte for byte, whatever format flags,
// width or locale std::cout carries; nothing is flushed.
//
// A pause is in seconds. It becomes pause * 1000.0 milliseconds truncated
// toward zero; NaN and negative pauses sleep 0 ms, and anything at or above
// 4294967295 ms sleeps 4294967294 ms. The sleep happens even when it is 0 ms.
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
// The text form for C strings; a null pointer is an empty text.
void say(const char* text, double pause, bool line_end);
// The text form for string views.
void say(std::string_view text, double pause, bool line_end);

// Writes `text` one byte at a time, pausing after each byte for
// pause * 1000.0 / text.size() milliseconds (truncated), then writes "\n" if
// `line_end` is set. An empty text does not pause at all.
void ysay(std::string text, double pause, bool line_end);
// The typewriter form for C strings; a null pointer is an empty text.
void ysay(const char* text, double pause, bool line_end);
// The typewriter form for string views.
void ysay(std::string_view text, double pause, bool line_end);

// Any other argument type lands in the templates below. Mutable C strings and
// types that convert to std::string_view are texts; everything else (long,
// unsigned, 64-bit integers, floating point, other character types, nullptr)
// is refused at compile time instead of being narrowed or reinterpreted.
template <typename T>
inline constexpr bool is_c_text =
    std::is_convertible_v<const T&, const char*> && !std::is_null_pointer_v<T>;

template <typename T>
inline constexpr bool is_text =
    is_c_text<T> || (std::is_convertible_v<const T&, std::string_view> &&
                     !std::is_null_pointer_v<T>);

// The text a text-like value stands for: a C string (possibly null) or a view.
template <typename T>
auto text_of(const T& value) {
  if constexpr (is_c_text<T>) {
    return static_cast<const char*>(value);
  } else {
    return std::string_view(value);
  }
}

template <typename T>
void say(const T& value, double pause, bool line_end) {
  if constexpr (is_text<T>) {
    say(text_of(value), pause, line_end);
  } else {
    static_assert(!std::is_same_v<T, T>,
                  "say takes a text (std::string, const char*, "
                  "std::string_view), a std::int32_t, a char or a bool; "
                  "convert other values explicitly");
  }
}

template <typename T>
void ysay(const T& value, double pause, bool line_end) {
  if constexpr (is_text<T>) {
    ysay(text_of(value), pause, line_end);
  } else {
    static_assert(!std::is_same_v<T, T>,
                  "ysay takes a text (std::string, const char*, "
                  "std::string_view); convert other values explicitly");
  }
}
