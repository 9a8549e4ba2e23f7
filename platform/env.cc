// The part of the platform layer that every target shares.
#include "platform/env.h"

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

}  // namespace oddrun::platform
