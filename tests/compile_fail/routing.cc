// Compiled, never run, at C++17 and C++20 with each compiler. This file is
// the one list of the routing probes: tests/CMakeLists.txt reads the names
// in REFUSED_CALLS below and registers one test per name.
//   -DPROBE=NAME     one refused type, called as an lvalue and as an rvalue:
//                    both calls must fail to compile, each with the message
//                    of its form's deleted overload (so the message twice);
//   -DPROBE_ACCEPTED every accepted call, which must compile, and the
//                    table of what a requires-expression (C++20),
//                    std::is_invocable and a detection trait say of each
//                    type: true for every accepted type, false for every
//                    refused one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/console.h"
#include "tests/caller_types.h"
#include "util/util.h"

enum Colour { kRed };

// A UTF-8 text: an array of char8_t from C++20 on. Before C++20 a u8 literal
// is a char array, and so a text; the row then probes another array of
// 1-byte elements that is not char.
#if defined(__cpp_char8_t)
using Utf8Text = const char8_t[4];
#else
using Utf8Text = const unsigned char[4];
#endif

using oddrun::testing::Both;
using oddrun::testing::CText;
using oddrun::testing::Named;
using oddrun::testing::Owned;

// X(function, NAME, argument type): calls that must not compile.
#define REFUSED_CALLS(X)                                 \
  X(say, LONG, long)                                     \
  X(say, UNSIGNED, unsigned)                             \
  X(say, INT64, std::int64_t)                            \
  X(say, SIZE_T, std::size_t)                            \
  X(say, SHORT, short)                                   \
  X(say, ENUM, Colour)                                   \
  X(say, DOUBLE, double)                                 \
  X(say, FLOAT, float)                                   \
  X(say, UNSIGNED_CHAR, unsigned char)                   \
  X(say, SIGNED_CHAR, signed char)                       \
  X(say, UNSIGNED_CHAR_TEXT, unsigned char[4])           \
  X(say, SIGNED_CHAR_TEXT, const signed char[4])         \
  X(say, VOLATILE_TEXT, volatile char[4])                \
  X(say, CONST_VOLATILE_TEXT, const volatile char[4])    \
  X(say, UTF8_TEXT, Utf8Text)                            \
  X(say, WIDE_TEXT, const wchar_t[5])                    \
  X(say, UTF16_TEXT, const char16_t[6])                  \
  X(say, UTF32_TEXT, const char32_t[6])                  \
  X(say, NULLPTR, std::nullptr_t)                        \
  X(say, CONST_SHORT, const short)                       \
  X(say, VOLATILE_SHORT, volatile short)                 \
  X(say, VOLATILE_SIGNED_CHAR, volatile signed char)     \
  X(say, VOLATILE_UNSIGNED_CHAR, volatile unsigned char) \
  X(say, VOLATILE_INT8, volatile std::int8_t)            \
  X(say, VOLATILE_WIDE_CHAR, volatile wchar_t)           \
  X(say, VOLATILE_CHAR16, volatile char16_t)             \
  X(say, VOLATILE_ENUM, volatile Colour)                 \
  X(say, VOLATILE_NULLPTR, volatile std::nullptr_t)      \
  X(ysay, YSAY_INT, int)                                 \
  X(ysay, YSAY_CHAR, char)                               \
  X(ysay, YSAY_BOOL, bool)                               \
  X(ysay, YSAY_LONG, long)                               \
  X(ysay, YSAY_NULLPTR, std::nullptr_t)                  \
  X(ysay, YSAY_VOLATILE_CHAR, volatile char)             \
  X(ysay, YSAY_VOLATILE_TEXT, volatile char[4])          \
  X(ysay, YSAY_VOLATILE_NULLPTR, volatile std::nullptr_t)

// X(function, argument type): calls that must compile. Both functions take
// every text type; say also a 32-bit integer, a character and a truth value.
#define ACCEPTED_TEXTS(X, function) \
  X(function, std::string)          \
  X(function, const char*)          \
  X(function, char*)                \
  X(function, char[2])              \
  X(function, const char[2])        \
  X(function, std::string_view)     \
  X(function, Named)                \
  X(function, Owned)                \
  X(function, Both)                 \
  X(function, CText)                \
  X(function, const char* volatile) \
  X(function, char* const volatile)
#define ACCEPTED_CALLS(X) \
  ACCEPTED_TEXTS(X, say)  \
  X(say, std::int32_t)    \
  X(say, char)            \
  X(say, bool)            \
  ACCEPTED_TEXTS(X, ysay)

#if defined(PROBE)
// Every refused call as a template, so that only the one named by PROBE is
// instantiated and checked: the value as an lvalue, then as an rvalue.
#define DEFINE_PROBE(function, name, type)          \
  template <int N>                                  \
  void probe_##name() {                             \
    std::conditional_t<N == 0, type, type> value{}; \
    function(value, 0, true);                       \
    function(std::move(value), 0, true);            \
  }
REFUSED_CALLS(DEFINE_PROBE)
#define INSTANTIATE(name) template void probe_##name<0>();
#define EXPAND_AND_INSTANTIATE(name) INSTANTIATE(name)
EXPAND_AND_INSTANTIATE(PROBE)

#elif defined(PROBE_ACCEPTED)
// A caller's own global names, which the headers must leave free.
template <typename T>
inline constexpr bool is_text = false;
template <typename T>
inline constexpr bool is_c_text = false;
int text_of(int value) { return value; }
namespace detail {
struct Mine {};
}  // namespace detail

void probe() {
  char buffer[] = "b";
  const char* c_text = buffer;
  const std::string text = "s";
  const Named named{"n"};
  say(text, 0, true);
  say("literal", 0, true);
  say(c_text, 0, true);
  say(buffer, 0, true);
  say(std::string_view("v"), 0, true);
  say(named, 0, true);
  say(Owned{"o"}, 0, true);
  say(Both{"b"}, 0, true);
  say(CText{"c"}, 0, true);
  const char unterminated[2] = {'a', 'b'};
  say(unterminated, 0, true);
  say(std::int32_t{1}, 0, true);
  say('c', 0, true);
  say(true, 0, true);
  ysay(text, 0, true);
  ysay("literal", 0, true);
  ysay(buffer, 0, true);
  ysay(std::string_view("v"), 0, true);
  ysay(named, 0, true);
  ysay(Owned{"o"}, 0, true);
  ysay(Both{"b"}, 0, true);
  ysay(CText{"c"}, 0, true);
  ysay(unterminated, 0, true);
  static_cast<void>(please());
  static_cast<void>(jiecheng(5));
  static_cast<void>(is_text<int> || is_c_text<int> || text_of(1) == 1);
}

// What generic code that tests before it calls is told.
// T is the argument's type as std::declval gives it: T& an lvalue, plain T
// an rvalue.
template <typename T, typename = void>
inline constexpr bool say_detected = false;
template <typename T>
inline constexpr bool
    say_detected<T, std::void_t<decltype(say(std::declval<T>(), 0.0, false))>> =
        true;
template <typename T, typename = void>
inline constexpr bool ysay_detected = false;
template <typename T>
inline constexpr bool ysay_detected<
    T, std::void_t<decltype(ysay(std::declval<T>(), 0.0, false))>> = true;

struct SayCall {
  template <typename T>
  auto operator()(T&& value) const
      -> decltype(say(std::forward<T>(value), 0.0, false)) {
    say(std::forward<T>(value), 0.0, false);
  }
};
struct YsayCall {
  template <typename T>
  auto operator()(T&& value) const
      -> decltype(ysay(std::forward<T>(value), 0.0, false)) {
    ysay(std::forward<T>(value), 0.0, false);
  }
};
using say_call = SayCall;
using ysay_call = YsayCall;

#if __cplusplus >= 202002L
template <typename T>
concept say_requires = requires(T&& value) {
  say(std::forward<T>(value), 0.0, false);
};
template <typename T>
concept ysay_requires = requires(T&& value) {
  ysay(std::forward<T>(value), 0.0, false);
};
#define REQUIRES(function, type) function##_requires<type>
#else
#define REQUIRES(function, type) function##_detected<type>
#endif

// Each question asked of an lvalue of the type and of an rvalue (an xvalue:
// std::declval<T>() is a T&&, for an array too).
#define EXPECT_VIABLE_AS(function, type, argument, viable)                  \
  static_assert(function##_detected<argument> == (viable),                  \
                #function "(" #type "): the detection trait is wrong");     \
  static_assert(std::is_invocable_v<function##_call, argument> == (viable), \
                #function "(" #type "): std::is_invocable is wrong");       \
  static_assert(REQUIRES(function, argument) == (viable),                   \
                #function "(" #type "): the requires-expression is wrong");
#define EXPECT_VIABLE(function, type, viable)                                 \
  EXPECT_VIABLE_AS(function, type, std::add_lvalue_reference_t<type>, viable) \
  EXPECT_VIABLE_AS(function, type, type, viable)
#define EXPECT_REFUSED(function, name, type) \
  EXPECT_VIABLE(function, type, false)
#define EXPECT_ACCEPTED(function, type) EXPECT_VIABLE(function, type, true)
REFUSED_CALLS(EXPECT_REFUSED)
ACCEPTED_CALLS(EXPECT_ACCEPTED)

#else
#error "give -DPROBE=NAME or -DPROBE_ACCEPTED"
#endif
