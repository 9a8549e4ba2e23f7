// The platform layer for POSIX systems.
#include <sched.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "platform/env.h"

namespace oddrun::platform {
namespace {

constexpr long long kNanosPerSecond = 1000000000LL;
constexpr long long kNanosPerMilli = 1000000LL;
// The end of a pause is waited out awake: 1/5000 of it, at most 200 us.
constexpr long long kSpinNanosPerMilli = 200LL;
constexpr long long kMaxSpinNanos = 200000LL;

timespec now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

// `t` moved by `nanos` (either sign), normalised.
timespec later(timespec t, long long nanos) {
  const long long total = static_cast<long long>(t.tv_nsec) + nanos;
  long long seconds = total / kNanosPerSecond;
  long long rest = total % kNanosPerSecond;
  if (rest < 0) {
    rest += kNanosPerSecond;
    seconds -= 1;
  }
  t.tv_sec += static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>(rest);
  return t;
}

bool earlier(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Linux lets a sleeping thread's timer fire up to its timer slack late, 50 us
// by default, so that wake-ups can be grouped. A paced writer wants its pause
// exact instead, so each sleeping thread asks for the smallest slack once.
void tighten_timer_slack() {
#if defined(__linux__)
  thread_local const bool tightened = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
  static_cast<void>(tightened);
#endif
}

void prepare_console() {
  // A reader that goes away must not end the run: a failed write stays a
  // failed write, as it is on Windows.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  // glibc line-buffers a terminal, which would hold a number back until its
  // line end; unbuffered, each write shows before the pause after it. Pipes
  // and files keep the C library's buffering.
  if (isatty(STDOUT_FILENO) == 1) {
    static_cast<void>(std::setvbuf(stdout, nullptr, _IONBF, 0));
  }
}

// Standard output is ready before main, for every program that links this
// source.
[[maybe_unused]] const bool console_prepared = [] {
  prepare_console();
  return true;
}();

}  // namespace

void sleep_ms(std::uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  tighten_timer_slack();
  // An absolute deadline on the monotonic clock: a signal handler that
  // interrupts the sleep cannot shorten it, and resuming adds no drift.
  const timespec deadline =
      later(now(), static_cast<long long>(ms) * kNanosPerMilli);
  // The kernel wakes a thread some tens of microseconds after its timer.
  // Sleeping to just before the deadline and waiting out the rest on the
  // clock ends the pause on time; the awake part is at most 1/5000 of the
  // pause, 200 us of a 1 s pause.
  const long long spin = std::min(kMaxSpinNanos, ms * kSpinNanosPerMilli);
  const timespec wake = later(deadline, -spin);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) ==
         EINTR) {
  }
  while (earlier(now(), deadline)) {
  }
}

}  // namespace oddrun::platform
