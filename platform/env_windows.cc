// The platform layer for Windows.
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>

#include "platform/env.h"

namespace oddrun::platform {

// Windows wakes a sleeping thread on its timer tick, 15.625 ms by default,
// which would make every pause up to a tick late. Each non-zero sleep asks
// for a 1 ms tick for as long as it lasts and gives the request back after;
// since Windows 10 version 2004 the request affects only this process. A
// sleep of 0 is a bare yield and asks for nothing.
void sleep_ms(std::uint32_t ms) {
  if (ms == 0) {
    Sleep(0);
    return;
  }
  timeBeginPeriod(1);
  Sleep(ms);
  timeEndPeriod(1);
}

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
void ignore_broken_pipe() {}

// The C runtime opens stdout in text mode and leaves it unbuffered toward a
// console, which is what paced output needs; there is nothing to prepare.

}  // namespace oddrun::platform
