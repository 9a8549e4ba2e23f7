// Paced writing to standard output: a value or a text, then a pause, then an
// optional line end. Values are written byte for byte, whatever format flags
// or locale std::cout carries; a pending field width is cleared, as a
// formatted write would. The functions flush nothing themselves.
//
// A pause is in seconds. It becomes pause * 1000.0 milliseconds truncated
// toward zero (ysay divides the product by the text's length first), each
// step rounded to double as IEEE double arithmetic rounds it: the counts are
// the same on every target, whatever precision its floating-point unit
// keeps (0.3 s over 3 bytes is 100 ms each, 0.7 s is 700 ms). NaN and
// negative pauses sleep 0 ms, and anything at or above 4294967295 ms sleeps
// 4294967294 ms. The sleep happens even when it is 0 ms.
//
// Linking these functions runs nothing before main and changes no setting of
// the process. A call writes through std::cout, and works before main too,
// from another file's static initialiser; it leaves errno (and on Windows
// the thread's last-error value) as it found it.
// Toward a terminal (a Windows console) each value shows before the pause
// that follows it: a pause first pushes out C's stdout, then std::cout's
// buffer if it is the standard library's own: with libstdc++, its buffer
// on the process's stdout, synced or not, whenever
// std::ios::sync_with_stdio(false) was called; with another library (whose
// sync_with_stdio keeps the buffer), the buffer std::cout held at the first
// pause. A buffer of the caller's own put in std::cout (a file, a string,
// libstdc++'s stdio_filebuf or stdio_sync_filebuf on a FILE* of the
// caller's) keeps its buffering, and so do pipes and files. The buffer is
// told by its type and its FILE*, not by who made it: one of the caller's
// own of those libstdc++ types on the process's stdout itself is pushed
// out as the library's own.
//
// A pause never ends before its deadline; on POSIX its last 1/5000 (at most
// 200 us) is waited out awake, so that it ends on time. A pause may also tune
// the timer of the thread or process that sleeps. The project's README ("What
// linking and calling do") says what this means on each target.
//
// Calls from several threads are as safe as std::cout's own writes: each
// value's bytes go out in one write (ysay's, a byte a write), and values
// from different threads may interleave. An exception mask the caller sets
// on std::cout lets the stream's exception leave a call, before its pause.
//
// C++17 or later. The names are global: in no namespace, as the C library's
// functions are.
#ifndef ODDRUN_CONSOLE_CONSOLE_H_
#define ODDRUN_CONSOLE_CONSOLE_H_

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "oddrun needs C++17 or later (-std=c++17, /std:c++17)"
#else

#include <oddrun/api.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace oddrun::detail {
template <typename T>
struct is_text;  // which types are texts; defined below
// Whether an argument deduced as T (a forwarding reference's T: U& for an
// lvalue of U, U for an rvalue) is a text: its type without the reference.
// Not std::remove_cvref_t, which would take the volatile off the elements
// of a volatile char array.
template <typename T>
using is_text_arg = is_text<std::remove_reference_t<T>>;
}  // namespace oddrun::detail

// Writes every byte of `text` (NUL included), pauses, then writes "\n" if
// `line_end` is set.
ODDRUN_API void say(std::string text, double pause, bool line_end);
// Writes `value` in decimal ("-7", "0", no padding or grouping), pauses, then
// writes "\n" if `line_end` is set.
ODDRUN_API void say(std::int32_t value, double pause, bool line_end);
// Writes the character itself, pauses, then writes "\n" if `line_end` is set.
ODDRUN_API void say(char value, double pause, bool line_end);
// Writes "True" or "False", pauses, then writes "\n" if `line_end` is set.
ODDRUN_API void say(bool value, double pause, bool line_end);

// Writes `text` one byte at a time, pausing after each byte for
// pause * 1000.0 / text.size() milliseconds (truncated), then writes "\n" if
// `line_end` is set. An empty text writes nothing and does not pause at all;
// like every form, it still clears a pending field width.
ODDRUN_API void ysay(std::string text, double pause, bool line_end);

// Texts of other types reach the std::string forms through the templates
// below. The first of these routes that fits a type wins:
//   1. const char* and char*, const or volatile themselves: the bytes up to
//      the first NUL; a null pointer is an empty text;
//   2. a char array with its bound, string literals included: the bytes up
//      to its first NUL, or all of it when it holds none (never past its
//      end); one declared without its bound takes route 3, which gives
//      the bytes up to its first NUL too;
//   3. a type that converts to std::string_view: every byte of the view,
//      NUL included;
//   4. a type that converts to std::string: every byte of the string;
//   5. a type that converts to const char*: as in 1, null included.
// So a type that offers both a view and a C string is written with its
// length.
//
// Every other type (long, unsigned, 64-bit integers, short, enums, floating
// point, signed and unsigned char and arrays of them, volatile char arrays,
// wide, UTF-8 (C++20), UTF-16 and UTF-32 texts, nullptr)
// is refused at compile time instead of being narrowed or reinterpreted;
// ysay also refuses integers, chars and bools. So is each of them const or
// volatile, as an lvalue or an rvalue: the templates take every value
// category. A refused call picks one of the deleted overloads below, so a
// requires-expression or std::is_invocable says no to it, and the
// compiler's note shows the line that says what the form takes.
// (Before C++20 a u8 literal is a char array, and so a text.)
template <typename T,
          std::enable_if_t<oddrun::detail::is_text_arg<T>::value, int> = 0>
void say(T&& text, double pause, bool line_end);
template <typename T,
          std::enable_if_t<oddrun::detail::is_text_arg<T>::value, int> = 0>
void ysay(T&& text, double pause, bool line_end);

// clang-format off
template <typename T, std::enable_if_t<!oddrun::detail::is_text_arg<T>::value, int> = 0>
void say(T&&, double, bool) = delete;  // say takes a text (std::string, a C string, std::string_view or a type that converts to one), a std::int32_t, a char or a bool; convert other values explicitly
template <typename T, std::enable_if_t<!oddrun::detail::is_text_arg<T>::value, int> = 0>
void ysay(T&&, double, bool) = delete;  // ysay takes a text (std::string, a C string, std::string_view or a type that converts to one); convert other values explicitly
// clang-format on

// End of public API. What follows is for the definitions above and may
// change at any time.

namespace oddrun::detail {

// A pointer to char or const char, itself const or volatile or neither.
template <typename T>
inline constexpr bool is_char_pointer =
    std::is_same_v<std::remove_cv_t<T>, const char*> ||
    std::is_same_v<std::remove_cv_t<T>, char*>;

// Arrays of char and const char with a bound; not volatile ones, whose bytes
// a std::string cannot be made from.
template <typename T>
inline constexpr bool is_char_array =
    std::rank_v<T> == 1 && std::extent_v<T> > 0 &&
    std::is_same_v<std::remove_const_t<std::remove_extent_t<T>>, char>;

template <typename T>
inline constexpr bool is_view =
    std::is_convertible_v<const T&, std::string_view>;

template <typename T>
inline constexpr bool is_string = std::is_convertible_v<const T&, std::string>;

template <typename T>
inline constexpr bool is_c_string =
    std::is_convertible_v<const T&, const char*>;

// The types the templates above take, by the five routes.
template <typename T>
struct is_text
    : std::bool_constant<!std::is_null_pointer_v<T> &&
                         (is_char_pointer<T> || is_char_array<T> ||
                          is_view<T> || is_string<T> || is_c_string<T>)> {};

// The text a text-like value stands for, by the five routes in their order.
template <typename T>
std::string text_of(const T& value) {
  if constexpr (is_char_pointer<T>) {  // 1
    const char* const text = value;
    return text == nullptr ? std::string() : std::string(text);
  } else if constexpr (is_char_array<T>) {  // 2
    const char* const end = value + std::extent_v<T>;
    return std::string(value, std::find(value, end, '\0'));
  } else if constexpr (is_view<T>) {  // 3
    const std::string_view view = value;
    return std::string(view);
  } else if constexpr (is_string<T>) {  // 4
    std::string text = value;
    return text;
  } else {  // 5
    const char* const text = value;
    return text == nullptr ? std::string() : std::string(text);
  }
}

}  // namespace oddrun::detail

template <typename T,
          std::enable_if_t<oddrun::detail::is_text_arg<T>::value, int>>
void say(T&& text, double pause, bool line_end) {
  say(oddrun::detail::text_of<std::remove_reference_t<T>>(text), pause,
      line_end);
}

template <typename T,
          std::enable_if_t<oddrun::detail::is_text_arg<T>::value, int>>
void ysay(T&& text, double pause, bool line_end) {
  ysay(oddrun::detail::text_of<std::remove_reference_t<T>>(text), pause,
       line_end);
}

#endif  // C++17 or later
#endif  // ODDRUN_CONSOLE_CONSOLE_H_
