// The real Windows platform layer. The bounds here are ones that load cannot
// break: lower bounds on sleeps, and the fastest of many zero sleeps. The
// exact calls behind each sleep are checked from Wine's relay trace
// (e2e.sleep_probe).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/env.h"

namespace {

using oddrun::platform::sleep_ms;
using Clock = std::chrono::steady_clock;

TEST(SleepMs, LastsAtLeastTheCount) {
  for (const std::uint32_t ms : {1U, 2U, 7U, 20U, 100U}) {
    const auto start = Clock::now();
    sleep_ms(ms);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(ms)) << ms;
  }
}

// Load can delay some zero sleeps, but not every one of many; a zero sleep
// that waited for a timer tick would make even the fastest last a tick.
TEST(SleepMs, ZeroReturnsWithoutWaitingForATick) {
  auto fastest = Clock::duration::max();
  for (int i = 0; i < 500; ++i) {
    const auto start = Clock::now();
    sleep_ms(0);
    fastest = std::min(fastest, Clock::now() - start);
  }
  EXPECT_LT(fastest, std::chrono::microseconds(500))
      << "fastest zero sleep: "
      << std::chrono::duration<double, std::micro>(fastest).count() << " us";
}

}  // namespace
