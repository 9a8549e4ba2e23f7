// Probe: a thread blocked in nanosleep is signalled a few hundred times by
// another, then joins it. Fails where that breaks the thread (an emulator's
// signal delivery), so the test that needs it is left out.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <thread>

namespace {
std::atomic<int> handled{0};
void count_signal(int) { handled.fetch_add(1); }
}  // namespace

int main() {
  struct sigaction action {};
  action.sa_handler = count_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
  const pthread_t sleeper = pthread_self();
  std::atomic<bool> done{false};
  std::thread interrupter([&] {
    for (int i = 0; i < 300 && !done.load(); ++i) {
      pthread_kill(sleeper, SIGUSR1);
      const timespec gap{0, 1000000};
      nanosleep(&gap, nullptr);
    }
  });
  for (int i = 0; i < 300 && handled.load() < 100; ++i) {
    const timespec nap{0, 2000000};
    nanosleep(&nap, nullptr);
  }
  done.store(true);
  interrupter.join();  // throws where the signals broke this thread
  return pthread_equal(pthread_self(), sleeper) != 0 && handled.load() > 0 ? 0
                                                                           : 1;
}
