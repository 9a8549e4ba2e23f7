// The operating-system services the console functions rely on. One source
// file per platform defines them; the build compiles the one for its target.
#pragma once

#include <cstdint>

// Suspends the calling thread for at least `ms` milliseconds, even when
// signals arrive meanwhile. A count of 0 gives up the rest of the time slice.
void sleep_ms(std::uint32_t ms);

// Prepares standard output for paced writing. The platform source calls it
// once before main runs; callers never need to.
void prepare_console();

// Turns a millisecond count into the count sleep_ms is given, truncated
// toward zero. NaN and negative counts give 0; counts at or above 4294967295
// give 4294967294, because 0xFFFFFFFF means "forever" to the Windows sleep.
std::uint32_t whole_ms(double ms);
