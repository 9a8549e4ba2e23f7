// The milliseconds of a pause are what IEEE double arithmetic gives, each
// step rounded to double, on every target: these are the pauses whose count
// changes where a floating-point unit keeps more precision between steps
// (the 387 unit of 32-bit x86), so each fails there unless every step is
// rounded as a double.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/recorder.h"

namespace {

using oddrun::testing::Recorder;
using oddrun::testing::SleepCall;

struct Share {
  double seconds;
  std::size_t bytes;  // 1: every form of say, and ysay of one byte
  std::uint32_t ms;   // each pause
  const char* why;
};

const std::vector<Share> kShares = {
    // 0.3 * 1000 is 299.99999999999998889776975 exactly, which rounds to the
    // double 300; kept unrounded it truncates to 299, or 99 over 3 bytes.
    {0.3, 3, 100, "the product rounded before the division"},
    {0.3, 1, 300, "the product rounded before the truncation"},
    {0.7, 1, 700, "0.7 * 1000 rounds up to 700"},
    {0.7, 7, 100, "700 over 7 bytes"},
    {0.29, 1, 290, "0.29 * 1000 rounds up to 290"},
    {0.57, 1, 570, "0.57 * 1000 rounds up to 570"},
    {0.6, 3, 200, "0.6 * 1000 over 3 bytes"},
    {2.3, 23, 100, "2.3 * 1000 over 23 bytes"},
    {4.35, 1, 4350, "4.35 * 1000 rounds up to 4350"},
    // A product just below its count of bytes, unrounded: compared with the
    // count before it is rounded, it gives 0 ms a byte, not 1.
    {0.3, 300, 1, "the product rounded before it is compared with the count"},
    {0.7, 700, 1, "700 over 700 bytes"},
    {0.29, 290, 1, "290 over 290 bytes"},
    {0.57, 570, 1, "570 over 570 bytes"},
    {0.6, 600, 1, "600 over 600 bytes"},
    {2.3, 2300, 1, "2300 over 2300 bytes"},
    {4.35, 4350, 1, "4350 over 4350 bytes"},
    // The top of the range: the product rounds up to the last count.
    {4294967.294, 1, 4294967294U, "the last count, from a product below it"},
    {8589934.588, 2, 4294967294U, "the last count as a share of two bytes"},
    // The quotient is 1073864622.99999994: the double 1073864622.9999999 to
    // IEEE division, but 64 bits of mantissa round it to a midpoint between
    // two doubles, which then rounds to 1073864623 (double rounding).
    {4397475631.1849995, 4095, 1073864622U, "the quotient rounded once"},
};

TEST(PauseArithmetic, RoundsEachStepAsADoubleOnEveryTarget) {
  for (const Share& share : kShares) {
    Recorder recorder;
    if (share.bytes == 1) {
      say(1, share.seconds, false);
      say("x", share.seconds, false);
      say('x', share.seconds, false);
      say(true, share.seconds, false);
    }
    ysay(std::string(share.bytes, 'x'), share.seconds, false);
    const std::size_t calls = share.bytes == 1 ? 5 : share.bytes;
    ASSERT_EQ(recorder.sleeps().size(), calls) << share.why;
    std::size_t wrong = 0;
    std::uint32_t seen = 0;
    for (const SleepCall& call : recorder.sleeps()) {
      if (call.ms != share.ms) {
        ++wrong;
        seen = call.ms;
      }
    }
    EXPECT_EQ(wrong, 0U) << std::setprecision(17) << share.seconds << " s over "
                         << share.bytes << " byte(s): " << seen << " ms, not "
                         << share.ms << " (" << share.why << ")";
  }
}

}  // namespace
