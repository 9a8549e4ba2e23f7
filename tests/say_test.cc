/*
 * Checks what say writes for each kind of argument and how long it asks to sleep, with no real
 * waiting: a Recorder catches std::cout and notes the milliseconds requested. The table tests go
 * through expect_timelines, which runs a case under its own Recorder and compares bytes and sleeps
 * as one string. Tests that need the raw sleep list or an unusual stream state hold a Recorder
 * themselves. Its destructor gives back just the buffer and the error state of std::cout, so a
 * test that changes the flags, locale or exception mask must undo that itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "tests/caller_types.h"
#include "tests/recorder.h"
#include "tests/timeline_cases.h"

namespace {

using namespace std::string_literals;
using oddrun::testing::expect_timelines;
using oddrun::testing::Recorder;
using oddrun::testing::SleepCall;
using oddrun::testing::xvalue;

using oddrun::testing::Both;
using oddrun::testing::CText;
using oddrun::testing::Named;
using oddrun::testing::NullText;
using oddrun::testing::Owned;

// An array declared without its bound, as a caller's header declares one
// defined elsewhere; defined at the end of this file.
extern const char kUnbounded[];  // NOLINT(modernize-avoid-c-arrays)

// A timeline such as "hi[500]\n" fixes the order as well as the bytes: text, pause, then line end.
// An empty or null text still pauses here, whereas ysay skips the pause. Expected strings with a
// NUL inside need the s suffix, or they would be cut at that NUL.
TEST(Say, WritesEachFormThenPausesThenEndsTheLine) {
  std::array<char, 4> mutable_text = {"mut"};
  const char* null_text = nullptr;
  char* null_mutable_text = nullptr;
  // The pointer itself is volatile here, not the characters, so overload resolution sees a
  // different type from a plain const char*. The xvalue cases pass the same variables as rvalues.
  const char* volatile null_volatile_text = nullptr;
  char* const volatile null_const_volatile_text = nullptr;
  const char* volatile volatile_text = "vo";
  // Static, so lambdas can name it without a capture. substr(1, 3) is "bcd" with "ef" right behind
  // it, which a read up to the next NUL would wrongly take in.
  static constexpr std::string_view kBuffer = "abcdef";
  // Arrays of a caller's: one with no NUL, one with a NUL inside.
  char unterminated[3] = {'a', 'b', 'c'};     // NOLINT: plain arrays' route
  const char cut[4] = {'a', '\0', 'b', 'c'};  // NOLINT
  // A const array with no NUL, and bytes right after it that a read past
  // its end would take.
  struct Fenced {
    // Char arrays need no padding between them, so a read that ran past the third byte would show
    // "abcxy" before it met the NUL.
    const char text[3];   // NOLINT(modernize-avoid-c-arrays)
    const char after[3];  // NOLINT(modernize-avoid-c-arrays)
  };
  const Fenced fenced = {{'a', 'b', 'c'}, {'x', 'y', '\0'}};
  expect_timelines({
      {"text", [] { say("hi"s, 0.5, true); }, "hi[500]\n"},
      {"text with NUL and high bytes", [] { say("a\0b\xff"s, 0.0, false); },
       "a\0b\xff[0]"s},
      {"empty text", [] { say(""s, 0.5, true); }, "[500]\n"},
      {"literal is a text, not a bool", [] { say("hi", 1.0, false); },
       "hi[1000]"},
      {"mutable C string", [&] { say(mutable_text.data(), 0.0, false); },
       "mut[0]"},
      {"null C string is empty", [&] { say(null_text, 0.0, true); }, "[0]\n"},
      {"null mutable C string is empty",
       [&] { say(null_mutable_text, 0.0, true); }, "[0]\n"},
      {"null volatile C string is empty",
       [&] { say(null_volatile_text, 0.0, true); }, "[0]\n"},
      {"null volatile C string as an rvalue is empty",
       [&] { say(xvalue(null_volatile_text), 0.0, true); }, "[0]\n"},
      {"null const volatile C string is empty",
       [&] { say(null_const_volatile_text, 0.0, true); }, "[0]\n"},
      {"volatile C string as an rvalue is its bytes",
       [&] { say(xvalue(volatile_text), 0.0, false); }, "vo[0]"},
      {"string_view", [] { say(std::string_view("view"), 0.0, false); },
       "view[0]"},
      {"string_view with NUL inside",
       [] { say(std::string_view("a\0b", 3), 0.0, false); }, "a\0b[0]"s},
      {"string_view of part of a buffer",
       [] { say(kBuffer.substr(1, 3), 0.0, false); }, "bcd[0]"},
      {"type that converts to string_view",
       [] { say(Named{"named"}, 0.0, false); }, "named[0]"},
      {"type that converts only to std::string",
       [] { say(Owned{"owned\0!"s}, 0.0, false); }, "owned\0![0]"s},
      {"view wins over C string, NUL kept",
       [] { say(Both{"a\0b"s}, 0.0, false); }, "a\0b[0]"s},
      {"char array without NUL ends at its end",
       // NOLINTNEXTLINE(modernize-avoid-c-arrays)
       [&] { say(unterminated, 0.0, false); }, "abc[0]"},
      {"char array ends at its first NUL",  // NOLINTNEXTLINE(modernize-avoid-c-arrays)
       [&] { say(cut, 0.0, false); }, "a[0]"},
      {"const char array without NUL ends at its end",
       [&] { say(fenced.text, 0.0, false); }, "abc[0]"},
      {"type that converts only to a C string",
       [] { say(CText{"c\0d"s}, 0.0, false); }, "c[0]"},
      {"null from a C string conversion is empty",
       [] { say(NullText{}, 0.0, true); }, "[0]\n"},
      {"array without its bound is a C string",
       [] { say(kUnbounded, 0.0, false); }, "banner[0]"},
      {"literal ends at its first NUL", [] { say("a\0b", 0.0, false); },
       "a[0]"},
      {"int", [] { say(21, 1.0, true); }, "21[1000]\n"},
      {"negative int", [] { say(-7, 0.0, false); }, "-7[0]"},
      {"zero", [] { say(0, 0.0, false); }, "0[0]"},
      {"int max",
       [] { say(std::numeric_limits<std::int32_t>::max(), 0, false); },
       "2147483647[0]"},
      {"int min",
       [] { say(std::numeric_limits<std::int32_t>::min(), 0, false); },
       "-2147483648[0]"},
      {"char", [] { say('A', 0.25, true); }, "A[250]\n"},
      {"char NUL", [] { say('\0', 0.0, false); }, "\0[0]"s},
      {"true", [] { say(true, 0.0, true); }, "True[0]\n"},
      {"false", [] { say(false, 0.0, true); }, "False[0]\n"},
      {"flag clear runs together",
       [] {
         // With the flag false nothing separates the two values, yet each call still makes its own
         // request, even for 0 ms.
         say(1, 0.0, false);
         say(2, 0.0, false);
       },
       "1[0]2[0]"},
  });
}

TEST(Say, TurnsThePauseIntoWholeMilliseconds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Pause {
    double seconds;
    std::uint32_t ms;
  };
  // Seconds times 1000, truncated and held between 0 and 4294967294: 1.9999 gives 1999.9 and so
  // 1999, and 0.0009 gives 0.9 and so 0. NaN and negative values count as 0. Near the top,
  // 4294967.2935 truncates to 4294967293, while 4294967.295 would be 4294967295 and is capped one
  // lower.
  const std::vector<Pause> pauses = {
      {1.0, 1000},
      {1.9999, 1999},
      {0.0009, 0},
      {0.0, 0},
      {-0.0, 0},
      {0.001, 1},
      {-1.0, 0},
      {-1e300, 0},
      {nan, 0},
      {-inf, 0},
      {inf, 4294967294U},
      {1e300, 4294967294U},
      {4294967.2949, 4294967294U},
      {4294967.295, 4294967294U},
      {4294967.2935, 4294967293U},
  };
  // A new Recorder for each pause keeps the list down to the four calls below, one for each of
  // int, C string, char and bool.
  for (const Pause& p : pauses) {
    Recorder recorder;
    say(1, p.seconds, false);
    say("x", p.seconds, false);
    say('x', p.seconds, false);
    say(true, p.seconds, false);
    // Stops the test on a wrong count, because the loop below would pass without checking anything
    // if the list were empty.
    ASSERT_EQ(recorder.sleeps().size(), 4U) << p.seconds;
    for (const SleepCall& call : recorder.sleeps()) {
      // 17 digits tell neighbouring pauses apart; at the default six, 4294967.2949 and 4294967.295
      // would print alike.
      EXPECT_EQ(call.ms, p.ms)
          << "pause " << std::setprecision(17) << p.seconds;
    }
  }
}

// A caller may leave std::cout with other flags, a width or a locale that
// groups digits; the values still come out in their one fixed form.
struct Grouping : std::numpunct<char> {
  char do_thousands_sep() const override { return '.'; }
  // A group size of three, which would turn 1234567 into 1.234.567 if say used the stream's
  // locale.
  std::string do_grouping() const override { return "\3"; }
  std::string do_truename() const override { return "yes"; }
};

TEST(Say, IgnoresTheStreamsFormatState) {
  Recorder recorder;
  // The locale takes ownership of the facet and deletes it when the last copy of the locale goes,
  // so there is no delete here.
  std::cout.imbue(std::locale(std::locale::classic(), new Grouping));
  // Each setting would show if it were obeyed: 1234567 in hex is 12d687, and boolalpha would take
  // "yes" from the facet instead of True.
  std::cout << std::hex << std::showpos << std::boolalpha;
  std::cout.width(9);
  say(1234567, 0.0, false);
  say(true, 0.0, false);
  say('c', 0.0, false);
  say("t", 0.0, false);
  // The Recorder's destructor leaves locale, flags and width alone, so they are put back here,
  // before later tests write to std::cout.
  std::cout.imbue(std::locale::classic());
  std::cout << std::dec << std::noshowpos << std::noboolalpha;
  std::cout.width(0);
  EXPECT_EQ(recorder.out(), "1234567Truect");
}

// A width left on the stream applies to the next formatted write; every
// form consumes it the way a formatted write would, so nothing after it is
// padded.
TEST(Say, ClearsAPendingFieldWidth) {
  // The width of 5 is set before the call and the 8 is written after it, so a width left pending
  // would show as four spaces before the 8. The empty ysay writes no byte but must clear the width
  // all the same.
  expect_timelines(
      {
          {"int", [] { say(7, 0.0, false); }, "7[0]8"},
          {"text", [] { say("t"s, 0.0, false); }, "t[0]8"},
          {"literal", [] { say("l", 0.0, false); }, "l[0]8"},
          {"char", [] { say('c', 0.0, false); }, "c[0]8"},
          {"bool", [] { say(false, 0.0, false); }, "False[0]8"},
          {"ysay", [] { ysay("ab"s, 0.0, false); }, "a[0]b[0]8"},
          {"ysay of an empty text", [] { ysay(""s, 0.0, false); }, "8"},
      },
      [] { std::cout.width(5); }, [] { std::cout << 8; });
}

// A caller that asks std::cout for exceptions gets the stream's own when a
// write fails, before the pause.
TEST(Say, LetsTheStreamsExceptionOutBeforeThePause) {
  struct Refusing : std::streambuf {};  // takes no byte: every write fails
  Recorder recorder;
  Refusing refusing;
  // Replaces the Recorder's buffer, so nothing is captured from here on; sleeps are still
  // recorded, and the Recorder's destructor puts the original buffer back.
  std::cout.rdbuf(&refusing);
  std::cout.exceptions(std::ios::badbit);
  EXPECT_THROW(say("x", 1.0, true), std::ios_base::failure);
  // The exception mask would otherwise outlast this test and make later failed writes throw.
  std::cout.exceptions(std::ios::goodbit);
  EXPECT_TRUE(recorder.sleeps().empty()) << "it paused before the exception";
}

TEST(Say, PausesEvenWhenTheStreamHasFailed) {
  Recorder recorder;
  // Does not throw, as the exception mask is clear. Writes are now dropped, but the pauses must
  // still come; the Recorder's destructor clears the bit.
  std::cout.setstate(std::ios::badbit);
  say(5, 1.0, true);
  say("x", 0.5, true);
  // An ASSERT, because the indexing below needs both entries to exist.
  ASSERT_EQ(recorder.sleeps().size(), 2U);
  EXPECT_EQ(recorder.sleeps()[0].ms, 1000U);
  EXPECT_EQ(recorder.sleeps()[1].ms, 500U);
}

// Must stay below its use: there the array's bound is still unknown, so the call takes the C
// string route. Defined earlier, it would be an array of 7 chars and the case would test something
// else.
const char kUnbounded[] = "banner";  // NOLINT(modernize-avoid-c-arrays)

}  // namespace
