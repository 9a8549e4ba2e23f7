#include <gtest/gtest.h>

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

TEST(Ysay, TypesEachByteThenItsPauseThenTheLineEnd) {
  const char* null_text = nullptr;
  std::string mutable_text = "ab";
  const double nan = std::numeric_limits<double>::quiet_NaN();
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
      {"string_view", [] { ysay(std::string_view("ok"), 0.0, false); },
       "o[0]k[0]"},
      {"negative total", [] { ysay("ab"s, -2.0, false); }, "a[0]b[0]"},
      {"NaN total", [&] { ysay("ab"s, nan, false); }, "a[0]b[0]"},
      {"huge total is capped", [] { ysay("a"s, 1e300, false); },
       "a[4294967294]"},
  });
}

TEST(Ysay, SpendsTheTotalLessWhatTruncationDrops) {
  Recorder recorder;
  ysay("abc"s, 1.0, true);
  std::uint32_t spent = 0;
  for (const SleepCall& call : recorder.sleeps()) {
    spent += call.ms;
  }
  EXPECT_EQ(spent, 999U);
  EXPECT_EQ(recorder.sleeps().back().after_bytes, 3U)
      << "the line end must come after the last pause";
}

}  // namespace
