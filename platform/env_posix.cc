// The platform layer for POSIX systems.
#include <sched.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <csignal>
#include <cstdint>
#include <ctime>
#include <ostream>

#include "platform/env.h"
#include "platform/pause_plan.h"
#include "platform/push.h"

namespace oddrun::platform {
namespace {

// The monotonic clock, in nanoseconds.
std::int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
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

}  // namespace

void sleep_ms(std::uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  tighten_timer_slack();
  // The kernel wakes a thread some tens of microseconds after its timer.
  // Sleeping to just before the deadline and waiting out the rest on the
  // clock ends the pause on time (see plan_pause).
  pause_for(ms, now_ns, [](std::int64_t span) {
    const timespec t = to_timespec(span);
    static_cast<void>(nanosleep(&t, nullptr));
  });
}

void show_before_pause(std::ostream& out) {
  push_to_terminal(out, isatty(STDOUT_FILENO) == 1);
}

std::uint32_t last_error() { return 0; }

void set_last_error(std::uint32_t /*value*/) {}

void ignore_broken_pipe() { static_cast<void>(std::signal(SIGPIPE, SIG_IGN)); }

}  // namespace oddrun::platform
