// Compiled, never run: each PROBE_* macro selects one call. The accepted
// probe must compile; every other probe must be refused with the message
// of the routing templates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "tests/caller_types.h"
#include "util/util.h"

// A caller's own global names, which the headers must leave free.
template <typename T>
inline constexpr bool is_text = false;
template <typename T>
inline constexpr bool is_c_text = false;
int text_of(int value) { return value; }
namespace detail {
struct Mine {};
}  // namespace detail

using oddrun::testing::Both;
using oddrun::testing::Named;
using oddrun::testing::Owned;

enum Colour { kRed };

void probe() {
#if defined(PROBE_ACCEPTED)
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
  ysay(unterminated, 0, true);
  static_cast<void>(please());
  static_cast<void>(jiecheng(5));
  static_cast<void>(is_text<int> || is_c_text<int> || text_of(1) == 1);
#elif defined(PROBE_LONG)
  say(1L, 0, true);
#elif defined(PROBE_UNSIGNED)
  say(1U, 0, true);
#elif defined(PROBE_INT64)
  say(std::int64_t{1}, 0, true);
#elif defined(PROBE_SIZE_T)
  say(std::size_t{1}, 0, true);
#elif defined(PROBE_SHORT)
  say(short{1}, 0, true);
#elif defined(PROBE_ENUM)
  say(kRed, 0, true);
#elif defined(PROBE_DOUBLE)
  say(1.5, 0, true);
#elif defined(PROBE_FLOAT)
  say(1.5F, 0, true);
#elif defined(PROBE_UNSIGNED_CHAR)
  say(static_cast<unsigned char>(65), 0, true);
#elif defined(PROBE_SIGNED_CHAR)
  say(static_cast<signed char>(65), 0, true);
#elif defined(PROBE_WIDE_TEXT)
  say(L"wide", 0, true);
#elif defined(PROBE_UTF16_TEXT)
  say(u"utf16", 0, true);
#elif defined(PROBE_NULLPTR)
  say(nullptr, 0, true);
#elif defined(PROBE_YSAY_INT)
  ysay(1, 0, true);
#elif defined(PROBE_YSAY_CHAR)
  ysay('c', 0, true);
#elif defined(PROBE_YSAY_BOOL)
  ysay(true, 0, true);
#else
#error "no PROBE_* macro given"
#endif
}
