// The operating-system services the console functions rely on, and the pause
// conversion they share. platform/env.cc holds what every target shares; one
// platform source (env_posix.cc or env_windows.cc) holds the rest, and the
// build links the one for its target. Nothing here runs before main.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace oddrun::platform {

// Suspends the calling thread for at least `ms` milliseconds; signals that
// arrive meanwhile do not shorten it. A count of 0 only gives up the rest of
// the time slice. On Windows the wait ends on a timer tick, and Windows may
// end it early when `ms` is below the tick it grants; each pause asks for a
// 1 ms tick, which usual hardware grants.
void sleep_ms(std::uint32_t ms);

// Called just before each pause with the stream the value went to (standard
// output): makes what was written visible, as a console shows it. A Windows
// console shows every write at once, so there it does nothing. On POSIX,
// when stdout is a terminal, it pushes out what `out` and the C library's
// stdout hold (so sync_with_stdio(false) keeps the pacing too), ignoring any
// failure and leaving the stream's state alone; a pipe or a file keeps its
// buffering.
void show_before_pause(std::ostream& out);

// Turns a millisecond count into the count sleep_ms is given, truncated
// toward zero. NaN and negative counts give 0; counts at or above 4294967295
// give 4294967294, because 0xFFFFFFFF means "forever" to the Windows sleep.
std::uint32_t whole_ms(double ms);

// How the POSIX sleep spends a pause of `ms` milliseconds, in nanoseconds:
// it sleeps to `awake_ns` before the end and waits that last part out
// awake, on the clock. The awake part is 1/5000 of the pause, at most
// 200 us; every count of milliseconds fits, 4294967294 ms included.
struct PausePlan {
  std::int64_t total_ns;
  std::int64_t awake_ns;
};
PausePlan plan_pause(std::uint32_t ms);

// Makes a write to a pipe whose reader has gone fail instead of ending the
// process: ignores SIGPIPE on POSIX, and does nothing on Windows, where such
// a write only fails. Process-wide, so the program calls it for itself; the
// library never does.
void ignore_broken_pipe();

}  // namespace oddrun::platform
