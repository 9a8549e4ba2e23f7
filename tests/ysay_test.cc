/*
 * Checks that ysay writes a text byte by byte, asks for an equal share of the total pause after
 * each byte, and puts the line end last. A table test runs the argument forms and the arithmetic
 * through expect_timelines, which gives each case its own Recorder in place of real output and
 * sleeping. A second test holds a Recorder directly to add up the milliseconds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "tests/recorder.h"
#include "tests/timeline_cases.h"

namespace {

using namespace std::string_literals;
using oddrun::testing::expect_timelines;
using oddrun::testing::Recorder;
using oddrun::testing::SleepCall;
using oddrun::testing::xvalue;

TEST(Ysay, TypesEachByteThenItsPauseThenTheLineEnd) {
  const char* null_text = nullptr;
  std::array<char, 3> mutable_text = {"ab"};
  char* null_mutable_text = nullptr;
  const char* volatile null_volatile_text = nullptr;
  char* const volatile null_const_volatile_text = nullptr;
  // Static, so the lambdas can use it without a capture.
  static constexpr std::string_view kBuffer = "abcdef";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // No NUL follows the two bytes, so the length has to come from the array's type.
  char unterminated[2] = {'x', 'y'};  // NOLINT: the route for plain arrays
  // Each share is the total in milliseconds divided by the byte count, then truncated: 1000 over 3
  // is 333, and 1 over 2 is 0. An empty or null text has no bytes, hence no pauses, just the line
  // end if asked for. In the last case 17179869180 over 4 is 4294967295, capped to 4294967294;
  // capping the total first would leave only 1073741823 a byte.
  expect_timelines({
      {"three over one second", [] { ysay("abc"s, 1.0, true); },
       "a[333]b[333]c[333]\n"},
      {"two over a millisecond", [] { ysay("ab"s, 0.001, false); }, "a[0]b[0]"},
      {"zero total", [] { ysay("xyz"s, 0.0, false); }, "x[0]y[0]z[0]"},
      {"empty with line end", [] { ysay(""s, 1.0, true); }, "\n"},
      {"empty without line end", [] { ysay(""s, 1.0, false); }, ""},
      {"NUL inside", [] { ysay("a\0b"s, 0.3, false); }, "a[100]\0[100]b[100]"s},
      {"multiply before dividing", [] { ysay("abc"s, 0.3, false); },
       "a[100]b[100]c[100]"},
      {"literal", [] { ysay("hi", 0.01, true); }, "h[5]i[5]\n"},
      {"null C string", [&] { ysay(null_text, 1.0, true); }, "\n"},
      {"mutable C string", [&] { ysay(mutable_text.data(), 0.0, false); },
       "a[0]b[0]"},
      {"null mutable C string", [&] { ysay(null_mutable_text, 1.0, true); },
       "\n"},
      {"null volatile C string", [&] { ysay(null_volatile_text, 1.0, true); },
       "\n"},
      {"null volatile C string as an rvalue",
       [&] { ysay(xvalue(null_volatile_text), 1.0, true); }, "\n"},
      {"null const volatile C string",
       [&] { ysay(null_const_volatile_text, 1.0, true); }, "\n"},
      {"char array without NUL",  // NOLINTNEXTLINE(modernize-avoid-c-arrays)
       [&] { ysay(unterminated, 0.0, false); }, "x[0]y[0]"},
      {"string_view", [] { ysay(std::string_view("ok"), 0.0, false); },
       "o[0]k[0]"},
      {"string_view with NUL inside",
       [] { ysay(std::string_view("a\0b", 3), 0.0, false); }, "a[0]\0[0]b[0]"s},
      {"string_view of part of a buffer",
       [] { ysay(kBuffer.substr(1, 2), 0.0, false); }, "b[0]c[0]"},
      {"negative total", [] { ysay("ab"s, -2.0, false); }, "a[0]b[0]"},
      {"NaN total", [&] { ysay("ab"s, nan, false); }, "a[0]b[0]"},
      {"huge total is capped", [] { ysay("a"s, 1e300, false); },
       "a[4294967294]"},
      // 8589934590 ms over two bytes is 4294967295 each, capped: the cap
      // applies to the share, after the division.
      {"share at the cap", [] { ysay("ab"s, 8589934.59, false); },
       "a[4294967294]b[4294967294]"},
      {"share just under the cap", [] { ysay("ab"s, 8589934.588, false); },
       "a[4294967294]b[4294967294]"},
      {"share that a capped total would halve",
       [] { ysay("abcd"s, 17179869.18, false); },
       "a[4294967294]b[4294967294]c[4294967294]d[4294967294]"},
  });
}

// What truncation drops is not made up in a later pause: three shares of 333 ms come to 999, not
// 1000.
TEST(Ysay, SpendsTheTotalLessWhatTruncationDrops) {
  Recorder recorder;
  ysay("abc"s, 1.0, true);
  std::uint32_t spent = 0;
  for (const SleepCall& call : recorder.sleeps()) {
    spent += call.ms;
  }
  EXPECT_EQ(spent, 999U);
  // Three bytes had been written when the last sleep was requested; a line end sent before it
  // would make this 4.
  EXPECT_EQ(recorder.sleeps().back().after_bytes, 3U)
      << "the line end must come after the last pause";
}

}  // namespace
