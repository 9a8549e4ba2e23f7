// The real POSIX platform layer. Every bound here is one that load cannot
// break: lower bounds on sleeps, and counts the kernel keeps per thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/pause_plan.h"

namespace {

using oddrun::platform::sleep_ms;

std::atomic<int> handled{0};

extern "C" void count_signal(int /*signal*/) { handled.fetch_add(1); }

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
// It stops after `seconds`, or when the test is done.

class SignalStorm {
 public:
  explicit SignalStorm(double seconds) : sleeper_(pthread_self()) {
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGUSR1, &action, nullptr);
    handled.store(0);
    interrupter_ = std::thread([this, seconds] {
      const auto end = std::chrono::steady_clock::now() +
                       std::chrono::duration<double>(seconds);
      while (!done_.load() && std::chrono::steady_clock::now() < end) {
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

// Each signal ends the blocking call it interrupts; a sleep that goes back
// to sleep blocks again, once per interruption, while one that waited the
// rest out awake would block once at most. The number of times the thread
// blocked is the kernel's count, which load does not raise, and the pause
// may only end late, never early. That each sleep after an interruption asks
// only for the rest is SleepUntil's to check, without a clock that load can
// move.
TEST(SleepMs, SleepsThroughASignalStormBlockingAgainAfterEachSignal) {
  SKIP_WITHOUT_THREAD_COUNTS();
  constexpr std::uint32_t kPauseMs = 2000;
  const SignalStorm storm(1.9);
  const long blocked_before = voluntary_switches();
  const auto start = std::chrono::steady_clock::now();
  sleep_ms(kPauseMs);
  const std::chrono::duration<double> slept =
      std::chrono::steady_clock::now() - start;
  const long blocked = voluntary_switches() - blocked_before;
  const int signals = handled.load();

  EXPECT_GE(slept, std::chrono::milliseconds(kPauseMs))
      << "cut short by signals";
  ASSERT_GT(signals, 10) << "the signals did not reach the sleep";
  EXPECT_GE(blocked, 5) << "the sleep blocked " << blocked << " times through "
                        << signals << " signals: it stayed awake";
}

// The sleep's loop on a clock of the test's own: each relative sleep is cut
// short after part of its span, as a signal would, and the next must ask
// for exactly what is left before the deadline, not start over.
TEST(SleepUntil, AsksForWhatIsLeftAfterEachInterruption) {
  struct Cut {
    const char* name;
    std::int64_t (*slept)(std::int64_t span);  // how much of a span passes
  };
  const std::vector<Cut> cuts = {
      {"never cut", [](std::int64_t span) { return span; }},
      {"cut after a third", [](std::int64_t span) { return span / 3 + 1; }},
      {"cut after 1 ns",
       [](std::int64_t /*span*/) -> std::int64_t { return 1; }},
  };
  constexpr std::int64_t kStart = 5000;
  constexpr std::int64_t kWake = kStart + 900;
  for (const Cut& cut : cuts) {
    std::int64_t clock = kStart;
    std::int64_t left = kWake - kStart;
    std::vector<std::int64_t> asked;
    std::vector<std::int64_t> expected;
    oddrun::platform::sleep_until(
        kWake, [&] { return clock; },
        [&](std::int64_t span) {
          asked.push_back(span);
          clock += cut.slept(span);
        });
    for (; left > 0; left -= cut.slept(left)) {
      expected.push_back(left);
    }
    EXPECT_EQ(asked, expected) << cut.name;
    EXPECT_GE(clock, kWake) << cut.name << ": ended before its deadline";
  }
}

// A whole pause on a clock of the test's own, which moves 7 ns at each
// reading and by what each sleep is made to last: it ends at the first
// reading at or past its deadline (its length from the first reading),
// however the sleeps end. A pause that ended with its sleep would end up to
// 200 us early when the sleep wakes on time.
TEST(PauseFor, EndsAtTheFirstReadingPastItsDeadline) {
  constexpr std::int64_t kStep = 7;  // each reading of the clock
  struct Wake {
    const char* name;
    std::int64_t (*slept)(std::int64_t span);  // how long a sleep lasts
  };
  const std::vector<Wake> wakes = {
      {"on time", [](std::int64_t span) { return span; }},
      {"early, after half the span",
       [](std::int64_t span) { return span / 2 + 1; }},
      {"50 us late", [](std::int64_t span) { return span + 50000; }},
      {"a second late", [](std::int64_t span) { return span + 1000000000; }},
  };
  for (const Wake& wake : wakes) {
    for (const std::uint32_t ms : {1U, 999U, 1000U, 4294967294U}) {
      std::int64_t clock = 1000;
      std::int64_t start = -1;
      int sleeps = 0;
      oddrun::platform::pause_for(
          ms,
          [&] {
            clock += kStep;
            if (start < 0) {
              start = clock;
            }
            return clock;
          },
          [&](std::int64_t span) {
            ++sleeps;
            clock += wake.slept(span);
          });
      const std::int64_t length = static_cast<std::int64_t>(ms) * 1000000;
      const std::int64_t late = clock - start - length;
      EXPECT_GE(late, 0) << ms << " ms, sleeps waking " << wake.name
                         << ": ended " << -late << " ns early";
      EXPECT_GE(sleeps, 1) << ms << " ms, sleeps waking " << wake.name;
      if (wake.slept(1000) <= 1000) {  // ends awake, on the clock
        EXPECT_LT(late, kStep) << ms << " ms, sleeps waking " << wake.name
                               << ": read on past the deadline";
      }
    }
  }
}

// A sleep of 0 only yields. Under load each yield may wait for the
// processor, so the calls stop after 1000 or after 5 s, whichever comes
// first, and the count is judged against the calls made: a zero sleep that
// really slept would block once per call.
TEST(SleepMs, ZeroDoesNotBlock) {
  SKIP_WITHOUT_THREAD_COUNTS();
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const long before = voluntary_switches();
  long calls = 0;
  for (; calls < 1000 && std::chrono::steady_clock::now() < give_up; ++calls) {
    sleep_ms(0);
  }
  const long blocked = voluntary_switches() - before;
  EXPECT_LT(blocked * 2, calls) << "a sleep of 0 blocked the thread " << blocked
                                << " times in " << calls << " calls";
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

// How long the calling thread has been runnable, in nanoseconds: on a
// processor, or waiting for one (Linux's schedstat of the thread), or -1
// where the system does not say. A thread that sleeps is neither, so load
// raises this only while the thread wants the processor: a spinning
// thread's count grows with the time it spins, however little of it load
// leaves it on the processor.
std::int64_t runnable_ns() {
  std::ifstream stat("/proc/thread-self/schedstat");
  std::int64_t on_cpu = 0;
  std::int64_t waiting = 0;
  if (!(stat >> on_cpu >> waiting)) {
    return -1;
  }
  return on_cpu + waiting;
}

// On the real clock a pause never ends before its deadline. Load that
// wakes the thread late hides a pause that would end early, so that it
// ends on the clock and not with its sleep is PauseFor's case, on a clock
// of its own; this one checks the real clock is the one kept.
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

// A pause of a second or more sleeps and is awake only for its end, at
// most 200 us: a sleep that the kernel refused (a timespec whose
// nanoseconds reach a second) would return at once, again and again, and
// the thread would stay runnable all the time but the last second, 500 ms
// of this pause. The thread's runnable time tells, which load cannot raise
// while the thread sleeps (its processor time alone, load can keep low).
TEST(SleepMs, PastASecondSleepsRatherThanSpins) {
  SKIP_WITHOUT_THREAD_COUNTS();
  if (runnable_ns() < 0) {
    GTEST_SKIP() << "needs /proc/thread-self/schedstat (Linux) for a "
                    "thread's runnable time";
  }
  const long before = voluntary_switches();
  const std::int64_t runnable_before = runnable_ns();
  sleep_ms(1500);
  const std::int64_t runnable = runnable_ns() - runnable_before;
  EXPECT_GE(voluntary_switches() - before, 1)
      << "a 1500 ms pause never blocked the thread";
  EXPECT_LT(runnable, 250000000)
      << "a 1500 ms pause kept the thread runnable for " << runnable
      << " ns (on the processor or waiting for it)";
}

// The count this file relies on sees sleeps. (Not one per pause: a thread
// preempted past its deadline before it sleeps has nothing left to sleep.)
TEST(SleepMs, BlocksOncePerPause) {
  SKIP_WITHOUT_THREAD_COUNTS();
  const long before = voluntary_switches();
  for (int i = 0; i < 20; ++i) {
    sleep_ms(1);
  }
  EXPECT_GE(voluntary_switches() - before, 1)
      << "the rusage count this file relies on does not see sleeps";
}

// Every span a pause may ask for, up to the longest pause, as whole seconds
// and nanoseconds below one second, which add up to the span.
TEST(ToTimespec, SplitsEverySpanIntoSecondsAndNanosecondsBelowOne) {
  constexpr std::int64_t kSecond = 1000000000;
  const std::vector<std::int64_t> spans = {
      0,          1,
      199800,     kSecond - 1,
      kSecond,    kSecond + 1,
      1500000000, oddrun::platform::plan_pause(4294967294U).total_ns};
  for (const std::int64_t span : spans) {
    const timespec t = oddrun::platform::to_timespec(span);
    EXPECT_GE(t.tv_nsec, 0) << span;
    EXPECT_LT(t.tv_nsec, kSecond) << span;
    EXPECT_EQ(static_cast<std::int64_t>(t.tv_sec) * kSecond + t.tv_nsec, span)
        << span;
  }
}

// The plan of a pause: its whole length in nanoseconds, even at the
// largest count, and the awake end, 1/5000 of it and never over 200 us.
TEST(PlanPause, SplitsEachPauseIntoSleepAndAwakeEnd) {
  struct Plan {
    std::uint32_t ms;
    std::int64_t total_ns;
    std::int64_t awake_ns;
  };
  const std::vector<Plan> plans = {
      {1, 1000000, 200},
      {999, 999000000, 199800},
      {1000, 1000000000, 200000},
      {1001, 1001000000, 200000},
      {5000, 5000000000, 200000},
      {4295, 4295000000, 200000},
      {4294967294U, 4294967294000000, 200000},
  };
  for (const Plan& plan : plans) {
    const oddrun::platform::PausePlan got =
        oddrun::platform::plan_pause(plan.ms);
    EXPECT_EQ(got.total_ns, plan.total_ns) << plan.ms << " ms";
    EXPECT_EQ(got.awake_ns, plan.awake_ns) << plan.ms << " ms";
  }
}

#if defined(__linux__)
long timer_slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }

// A thread that pauses asks for the smallest timer slack, 1 ns, for itself
// alone, and not before its first pause; so does a thread that pauses after
// another has. New threads inherit their
// creator's slack, so each thread here starts from Linux's default, 50 us.
TEST(SleepMs, TightensThePausingThreadsTimerSlackOnly) {
  constexpr unsigned long kDefaultSlack = 50000;
  const long own = timer_slack();
  // Another thread pauses first: each thread asks for itself.
  std::thread([] {
    prctl(PR_SET_TIMERSLACK, kDefaultSlack, 0, 0, 0);
    sleep_ms(1);
  }).join();
  std::atomic<bool> slept{false};
  long before = 0;
  long after = 0;
  long other = 0;
  std::thread bystander([&] {
    prctl(PR_SET_TIMERSLACK, kDefaultSlack, 0, 0, 0);
    while (!slept.load()) {
      std::this_thread::yield();
    }
    other = timer_slack();
  });
  std::thread sleeper([&] {
    prctl(PR_SET_TIMERSLACK, kDefaultSlack, 0, 0, 0);
    before = timer_slack();
    sleep_ms(1);
    after = timer_slack();
    slept.store(true);
  });
  sleeper.join();
  bystander.join();
  EXPECT_EQ(before, 50000);
  EXPECT_EQ(after, 1) << "the pausing thread's slack was left at " << after;
  EXPECT_EQ(other, 50000) << "another thread's slack changed";
  EXPECT_EQ(timer_slack(), own) << "the test's own thread changed";
}
#endif

}  // namespace
