// Paced writing to standard output: a value or a text, then a pause, then an
// optional line end. Values are written byte for byte, whatever format flags
// or locale std::cout carries; a pending field width is cleared, as a
// formatted write would. Nothing is flushed.
//
// A pause is in seconds. It becomes pause * 1000.0 milliseconds truncated
// toward zero; NaN and negative pauses sleep 0 ms, and anything at or above
// 4294967295 ms sleeps 4294967294 ms. The sleep happens even when it is 0 ms.
//
// Linking these functions changes no more of the process than their
// promises need: a terminal's stdout is made unbuffered before main where
// the C library would buffer it, so that each value shows before its pause,
// and the pauses may tune the timer of the thread or process that sleeps.
// Signal handling is left as it was. The project's README ("Use from C++")
// says what this means on each target.
//
// C++17 or later.
#pragma once

#include <algorithm>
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
// `line_end` is set. An empty text writes nothing and does not pause at all;
// like every form, it still clears a pending field width.
void ysay(std::string text, double pause, bool line_end);

// Texts of other types reach the std::string forms through the templates
// below. The first of these routes that fits a type wins:
//   1. const char* and char*: the bytes up to the first NUL; a null pointer
//      is an empty text;
//   2. a char array, string literals included: the bytes up to its first
//      NUL, or all of it when it holds none (never past its end);
//   3. a type that converts to std::string_view: every byte of the view,
//      NUL included;
//   4. a type that converts to std::string: every byte of the string;
//   5. a type that converts to const char*: as in 1.
// So a type that offers both a view and a C string is written with its
// length. Every other type (long, unsigned, 64-bit integers, short, enums,
// floating point, signed and unsigned char, wide, UTF-16 and UTF-32 texts,
// nullptr) is refused at compile time instead of being narrowed or
// reinterpreted; ysay also refuses integers, chars and bools. (Before C++20
// a u8 literal is a char array, and so a text.)
namespace oddrun::detail {

// Writes exactly `bytes` to std::cout, unformatted, and clears a pending
// field width as a formatted write would. Every form writes through it.
void write(std::string_view bytes);

template <typename T>
inline constexpr bool is_char_pointer =
    std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <typename T>
inline constexpr bool is_char_array =
    std::rank_v<T> == 1 && std::extent_v<T> > 0 &&
    std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>;

template <typename T>
inline constexpr bool is_text =
    !std::is_null_pointer_v<T> &&
    (is_char_pointer<T> || is_char_array<T> ||
     std::is_convertible_v<const T&, std::string_view> ||
     std::is_convertible_v<const T&, std::string> ||
     std::is_convertible_v<const T&, const char*>);

// The text a text-like value stands for, by the routes above.
template <typename T>
std::string text_of(const T& value) {
  if constexpr (is_char_array<T>) {
    const char* const end = value + std::extent_v<T>;
    return std::string(value, std::find(value, end, '\0'));
  } else if constexpr (!is_char_pointer<T> &&
                       std::is_convertible_v<const T&, std::string_view>) {
    const std::string_view view = value;
    return std::string(view);
  } else if constexpr (!is_char_pointer<T> &&
                       std::is_convertible_v<const T&, std::string>) {
    std::string text = value;
    return text;
  } else {
    const char* const text = value;
    return text == nullptr ? std::string() : std::string(text);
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
