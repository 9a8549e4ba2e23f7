#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "platform/env.h"

namespace {

constexpr long kNanosPerSecond = 1000000000L;

// Runs prepare_console() during static initialisation, before main.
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
  // An absolute deadline on the monotonic clock: a signal handler that
  // interrupts the sleep cannot shorten it, and resuming adds no drift.
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += static_cast<time_t>(ms / 1000U);
  deadline.tv_nsec += static_cast<long>(ms % 1000U) * 1000000L;
  if (deadline.tv_nsec >= kNanosPerSecond) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= kNanosPerSecond;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) ==
         EINTR) {
  }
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
