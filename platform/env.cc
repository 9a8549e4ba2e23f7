// The part of the platform layer that every target shares.
#include "platform/env.h"

#include <algorithm>

namespace oddrun::platform {

std::uint32_t whole_ms(double ms) {
  // Written as "not above zero" so that NaN, which compares false with
  // everything, lands here too.
  if (!(ms > 0.0)) {
    return 0;
  }
  if (ms >= 4294967295.0) {
    return 4294967294U;
  }
  return static_cast<std::uint32_t>(ms);  // in range: truncates toward zero
}

PausePlan plan_pause(std::uint32_t ms) {
  constexpr std::int64_t kNanosPerMilli = 1000000;
  constexpr std::int64_t kAwakeNanosPerMilli = 200;  // 1/5000
  constexpr std::int64_t kMaxAwakeNanos = 200000;
  const auto wide = static_cast<std::int64_t>(ms);
  return {wide * kNanosPerMilli,
          std::min(kMaxAwakeNanos, wide * kAwakeNanosPerMilli)};
}

}  // namespace oddrun::platform
