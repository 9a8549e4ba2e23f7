// The platform layer for Windows.
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>

#include <ostream>

#include "platform/env.h"
#include "platform/push.h"

namespace oddrun::platform {
namespace {

using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE,
                                                    PROCESS_INFORMATION_CLASS,
                                                    LPVOID, DWORD);

// The state that keep_timer_resolution_in_background() passes: always
// honour this process's timer resolution requests. Static data, so that it
// lies in the image, where the tests of the calls read it back.
PROCESS_POWER_THROTTLING_STATE throttling_state = {
    PROCESS_POWER_THROTTLING_CURRENT_VERSION,
    PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION, 0};

// From Windows 11 on, a process that is occluded, minimised or otherwise out
// of sight may have its timer resolution requests ignored; this call asks
// Windows to honour them always. Looked up at run time, since older Windows
// lacks it; a failure is not reported, and sleep_ms puts back the
// last-error value it sets.
void keep_timer_resolution_in_background() {
  static const bool asked = [] {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const FARPROC found =
        kernel32 == nullptr ? nullptr
                            : GetProcAddress(kernel32, "SetProcessInformation");
    if (found != nullptr) {
      // Through a plain function pointer type: FARPROC is a placeholder.
      const auto set_information =
          reinterpret_cast<SetProcessInformationFunction>(
              reinterpret_cast<void (*)()>(found));
      static_cast<void>(
          set_information(GetCurrentProcess(), ProcessPowerThrottling,
                          &throttling_state, sizeof throttling_state));
    }
    return true;
  }();
  static_cast<void>(asked);
}

}  // namespace

// Windows wakes a sleeping thread on its timer tick, 15.625 ms by default,
// which would make every pause up to a tick late. Each non-zero sleep asks
// for a 1 ms tick for as long as it lasts and gives the request back after;
// since Windows 10 version 2004 the request affects only this process. A
// sleep of 0 is a bare yield and asks for nothing. Either leaves the
// thread's last-error value as it found it, as the POSIX sleep leaves
// errno: the calls it makes may set it (SetProcessInformation fails where
// the process information class is unknown, Wine's among them).
void sleep_ms(std::uint32_t ms) {
  const DWORD last_error = GetLastError();
  if (ms == 0) {
    Sleep(0);
  } else {
    keep_timer_resolution_in_background();
    timeBeginPeriod(1);
    Sleep(ms);
    timeEndPeriod(1);
  }
  SetLastError(last_error);
}

std::uint32_t last_error() { return GetLastError(); }

void set_last_error(std::uint32_t value) { SetLastError(value); }

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails.
void ignore_broken_pipe() {}

// Toward a console the C runtime leaves stdout unbuffered, but std::cout
// has a buffer of its own once sync_with_stdio(false) has been called: a
// pause pushes it out, as on POSIX. The console test leaves the thread's
// last-error value as it found it.
void show_before_pause(std::ostream& out) {
  const DWORD last_error = GetLastError();
  DWORD mode = 0;
  const bool console =
      GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  SetLastError(last_error);
  push_to_terminal(out, console);
}

}  // namespace oddrun::platform
