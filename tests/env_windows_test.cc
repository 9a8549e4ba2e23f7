// The real Windows platform layer. The exact calls behind each sleep, the
// count asked of Sleep included, are checked from Wine's relay trace
// (e2e.sleep_probe), a zero sleep's among them: a bare Sleep(0), with no
// timer request, which waits for no tick. Here only what the clock shows
// whatever the load: a lower bound.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>

#include "platform/env.h"

namespace {

using oddrun::platform::sleep_ms;
using Clock = std::chrono::steady_clock;

// Windows may end a sleep up to the 1 ms tick it grants early (see env.h),
// and load only ever makes a sleep later, so this is all a clock can show:
// each pause sleeps, for at least its count less that tick.
TEST(SleepMs, LastsAtLeastTheCountLessATick) {
  for (const std::uint32_t ms : {2U, 7U, 20U, 100U}) {
    const auto start = Clock::now();
    sleep_ms(ms);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(ms - 1)) << ms;
  }
}

// Every pause leaves the thread's last-error value as it found it, the
// first of 1 ms or more (whose SetProcessInformation fails under Wine)
// among them, as a pause leaves errno on POSIX.
TEST(SleepMs, LeavesTheLastErrorAsItFoundIt) {
  constexpr DWORD kMarker = ERROR_FILE_EXISTS;
  for (const std::uint32_t ms : {0U, 1U, 2U}) {
    SetLastError(kMarker);
    sleep_ms(ms);
    EXPECT_EQ(GetLastError(), kMarker) << ms << " ms";
  }
}

}  // namespace
