#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/env.h"

namespace {

std::atomic<int> handled{0};

extern "C" void count_signal(int /*signal*/) { handled.fetch_add(1); }

// The sleep is driven by a test thread that signals the sleeper every
// millisecond; these sleeps are short and their bounds are lower ones only.
TEST(SleepMs, IsNotShortenedBySignalsThatHaveAHandler) {
  struct sigaction action {};
  action.sa_handler = count_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: every signal interrupts the sleep
  ASSERT_EQ(sigaction(SIGUSR1, &action, nullptr), 0);

  const pthread_t sleeper = pthread_self();
  std::atomic<bool> done{false};
  std::thread interrupter([&] {
    while (!done.load()) {
      pthread_kill(sleeper, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  sleep_ms(150);
  const auto slept = std::chrono::steady_clock::now() - start;
  done.store(true);
  interrupter.join();
  static_cast<void>(signal(SIGUSR1, SIG_DFL));

  EXPECT_GE(slept, std::chrono::milliseconds(150));
  EXPECT_GT(handled.load(), 10) << "the signals did not reach the sleep";
}

TEST(SleepMs, ZeroReturnsWithoutSleeping) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    sleep_ms(0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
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

}  // namespace
