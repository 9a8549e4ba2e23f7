// How the POSIX sleep (env_posix.cc) spends a pause: its arithmetic, the
// timespec it asks for and its loops, in a header so that the tests check
// them on a clock of their own, without sleeping, at every count and
// through any interruption.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace oddrun::platform {

constexpr std::int64_t kNanosPerSecond = 1000000000;

// A pause of `ms` milliseconds, in nanoseconds: the sleep sleeps to
// `awake_ns` before the end and waits that last part out awake, on the
// clock. The awake part is 1/5000 of the pause, at most 200 us; every count
// of milliseconds fits, 4294967294 ms included.
struct PausePlan {
  std::int64_t total_ns;
  std::int64_t awake_ns;
};

constexpr PausePlan plan_pause(std::uint32_t ms) {
  constexpr std::int64_t kNanosPerMilli = 1000000;
  constexpr std::int64_t kAwakeNanosPerMilli = 200;  // 1/5000
  constexpr std::int64_t kMaxAwakeNanos = 200000;
  const auto wide = static_cast<std::int64_t>(ms);
  return {wide * kNanosPerMilli,
          std::min(kMaxAwakeNanos, wide * kAwakeNanosPerMilli)};
}

// A span of nanoseconds, at least 0, as the timespec a sleep takes: whole
// seconds, and nanoseconds below one second (nanosleep refuses any more,
// and a pause of a second or longer would then not sleep at all).
inline timespec to_timespec(std::int64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / kNanosPerSecond);
  t.tv_nsec = static_cast<long>(ns % kNanosPerSecond);
  return t;
}

// Sleeps until `wake` (nanoseconds on the clock `now()` reads) with
// relative sleeps, `sleep(span)` each for what is left before `wake`, so
// that a signal that cuts one short only starts another for the rest, and
// no drift adds up. (Relative, not clock_nanosleep's absolute deadline, so
// that it runs where that call is missing, macOS.)
template <typename Now, typename Sleep>
void sleep_until(std::int64_t wake, Now now, Sleep sleep) {
  for (std::int64_t left = wake - now(); left > 0; left = wake - now()) {
    sleep(left);
  }
}

// A pause of `ms` milliseconds from now on the clock `now()` reads: sleeps
// with `sleep(span)` to the awake part before the end (sleep_until), then
// reads the clock until the end. It returns at the first reading at or past
// the end, however early each sleep wakes.
template <typename Now, typename Sleep>
void pause_for(std::uint32_t ms, Now now, Sleep sleep) {
  const PausePlan plan = plan_pause(ms);
  const std::int64_t deadline = now() + plan.total_ns;
  sleep_until(deadline - plan.awake_ns, now, sleep);
  while (now() < deadline) {
  }
}

}  // namespace oddrun::platform
