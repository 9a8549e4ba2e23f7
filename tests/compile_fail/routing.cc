// Compiled, never run: each PROBE_* macro selects one call. The accepted
// probe must compile; every other probe must be refused with the message
// of the routing templates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

void probe() {
#if defined(PROBE_ACCEPTED)
  char buffer[] = "b";
  const char* c_text = buffer;
  const std::string text = "s";
  say(text, 0, true);
  say("literal", 0, true);
  say(c_text, 0, true);
  say(buffer, 0, true);
  say(std::string_view("v"), 0, true);
  say(std::int32_t{1}, 0, true);
  say('c', 0, true);
  say(true, 0, true);
  ysay(text, 0, true);
  ysay("literal", 0, true);
  ysay(buffer, 0, true);
  ysay(std::string_view("v"), 0, true);
#elif defined(PROBE_LONG)
  say(1L, 0, true);
#elif defined(PROBE_UNSIGNED)
  say(1U, 0, true);
#elif defined(PROBE_INT64)
  say(std::int64_t{1}, 0, true);
#elif defined(PROBE_SIZE_T)
  say(std::size_t{1}, 0, true);
#elif defined(PROBE_DOUBLE)
  say(1.5, 0, true);
#elif defined(PROBE_FLOAT)
  say(1.5F, 0, true);
#elif defined(PROBE_UNSIGNED_CHAR)
  say(static_cast<unsigned char>(65), 0, true);
#elif defined(PROBE_WIDE_TEXT)
  say(L"wide", 0, true);
#elif defined(PROBE_NULLPTR)
  say(nullptr, 0, true);
#elif defined(PROBE_YSAY_INT)
  ysay(1, 0, true);
#elif defined(PROBE_YSAY_CHAR)
  ysay('c', 0, true);
#else
#error "no PROBE_* macro given"
#endif
}
