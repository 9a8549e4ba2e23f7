// The operating-system services the console functions rely on: the seam
// between them and the platform. One platform source defines it for its
// target (env_posix.cc or env_windows.cc), and the build links that one; the
// unit tests link a recording fake instead (tests/recorder.cc). Nothing here
// runs before main.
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
// output): makes what was written visible, as a terminal shows it, by the
// rule console/console.h states (which buffers a pause pushes out, and
// when), as platform/push.h carries it out.
void show_before_pause(std::ostream& out);

// The calling thread's last-error value (GetLastError) on Windows, which
// every call of the library leaves as it found it, as it leaves errno; on
// POSIX, which has none, 0, and setting it does nothing.
std::uint32_t last_error();
void set_last_error(std::uint32_t value);

// Makes a write to a pipe whose reader has gone fail instead of ending the
// process: ignores SIGPIPE on POSIX, and does nothing on Windows, where such
// a write only fails. Process-wide, so the program calls it for itself; the
// library never does.
void ignore_broken_pipe();

}  // namespace oddrun::platform
