// The real Windows platform layer. The bounds here are ones that load cannot
// break: lower bounds on sleeps. The exact calls behind each sleep are
// checked from Wine's relay trace (e2e.sleep_probe), a zero sleep's among
// them: a bare Sleep(0), with no timer request, which waits for no tick.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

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

}  // namespace
