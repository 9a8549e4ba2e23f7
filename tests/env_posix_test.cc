// The real POSIX platform layer. Every bound here is one that load cannot
// break: lower bounds on sleeps, and counts the kernel keeps per thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <thread>

#include "platform/env.h"

namespace {

using oddrun::platform::sleep_ms;

std::atomic<int> handled{0};

extern "C" void count_signal(int /*signal*/) { handled.fetch_add(1); }

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// How often the calling thread has blocked (slept, waited) so far, or -1
// where the system counts it only for the whole process. A yield that finds
// the processor busy counts as an involuntary switch, not this.
long voluntary_switches() {
#if defined(RUSAGE_THREAD)
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
#else
  return -1;
#endif
}

#define SKIP_WITHOUT_THREAD_COUNTS()                                     \
  if (voluntary_switches() < 0) {                                        \
    GTEST_SKIP() << "needs RUSAGE_THREAD (Linux) to count the blocking " \
                    "of one thread";                                     \
  }

// A thread that signals the sleeper every millisecond, with a handler
// installed without SA_RESTART, so that every signal interrupts the sleep.
class SignalStorm {
 public:
  SignalStorm() : sleeper_(pthread_self()) {
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGUSR1, &action, nullptr);
    handled.store(0);
    interrupter_ = std::thread([this] {
      while (!done_.load()) {
        pthread_kill(sleeper_, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~SignalStorm() {
    done_.store(true);
    interrupter_.join();
    static_cast<void>(std::signal(SIGUSR1, SIG_DFL));
  }
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;

 private:
  pthread_t sleeper_;
  std::atomic<bool> done_{false};
  std::thread interrupter_;
};

TEST(SleepMs, SleepsThroughASignalStormWithoutSpinning) {
  const SignalStorm storm;
  const double cpu_before = thread_cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  sleep_ms(150);
  const std::chrono::duration<double> slept =
      std::chrono::steady_clock::now() - start;
  const double cpu = thread_cpu_seconds() - cpu_before;

  EXPECT_GE(slept, std::chrono::milliseconds(150)) << "cut short by signals";
  EXPECT_GT(handled.load(), 10) << "the signals did not reach the sleep";
  // The handlers and the awake end of the pause cost well under a tenth of
  // it; a sleep that gave up after a signal and spun would cost all of it.
  // CPU time only grows with load, and the wall time with it.
  EXPECT_LT(cpu, slept.count() / 4) << "the sleeper was awake, cpu " << cpu
                                    << " s of " << slept.count() << " s";
}

TEST(SleepMs, ZeroDoesNotBlock) {
  SKIP_WITHOUT_THREAD_COUNTS();
  const long before = voluntary_switches();
  for (int i = 0; i < 1000; ++i) {
    sleep_ms(0);
  }
  const long blocked = voluntary_switches() - before;
  // A zero sleep that really slept would block 1000 times.
  EXPECT_LT(blocked, 50) << "a sleep of 0 blocked the thread " << blocked
                         << " times in 1000 calls";
}

TEST(SleepMs, LastsAtLeastTheCount) {
  for (const std::uint32_t ms : {1U, 7U, 20U}) {
    const auto start = std::chrono::steady_clock::now();
    sleep_ms(ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(ms))
        << ms;
  }
}

// The monotonic clock the sleep itself keeps its deadline on, in nanoseconds.
std::int64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A pause of a second or more is waited out awake for its last 200 us, the
// most it ever is. Ending with the sleep and not the clock would end it up
// to that much early; to the nanosecond, it must not end early at all.
TEST(SleepMs, EndsNoEarlierThanItsDeadlineToTheNanosecond) {
  for (const std::uint32_t ms : {1000U, 1001U}) {
    const std::int64_t start = monotonic_ns();
    sleep_ms(ms);
    const std::int64_t slept = monotonic_ns() - start;
    EXPECT_GE(slept, static_cast<std::int64_t>(ms) * 1000000)
        << ms << " ms ended " << static_cast<std::int64_t>(ms) * 1000000 - slept
        << " ns early";
  }
}

TEST(SleepMs, BlocksOncePerPause) {
  SKIP_WITHOUT_THREAD_COUNTS();
  const long before = voluntary_switches();
  for (int i = 0; i < 20; ++i) {
    sleep_ms(1);
  }
  EXPECT_GE(voluntary_switches() - before, 20)
      << "the rusage count this file relies on does not see sleeps";
}

}  // namespace
