#include <windows.h>

#include "platform/env.h"

void sleep_ms(std::uint32_t ms) { Sleep(ms); }

// The C runtime already opens stdout in text mode and leaves it unbuffered
// toward a console, which is what paced output needs.
void prepare_console() {}
