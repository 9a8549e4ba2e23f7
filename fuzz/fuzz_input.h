// Splits a fuzzer's bytes into the arguments of one output call, and computes
// independently what that call must ask the platform sleep for.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oddrun::fuzzing {

struct FuzzCall {
  unsigned form;  // which overload to call, taken modulo the caller's count
  bool line_end;
  double pause;      // any bit pattern: NaN, infinities, negatives, 1e300
  std::string rest;  // the remaining bytes, the text or the value's bytes
};

// Stops the fuzzer, which reports the input, when an invariant fails.
inline void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Layout: 1 byte of form and flag, 8 bytes of pause, then the rest.
inline FuzzCall split(const std::uint8_t* data, std::size_t size) {
  FuzzCall call{0, false, 0.0, {}};
  if (size == 0) {
    return call;
  }
  call.form = data[0] >> 1U;
  call.line_end = (data[0] & 1U) != 0;
  if (size >= 1 + sizeof(double)) {
    std::memcpy(&call.pause, data + 1, sizeof(double));
    call.rest.assign(reinterpret_cast<const char*>(data) + 1 + sizeof(double),
                     size - 1 - sizeof(double));
  }
  return call;
}

// `x` as a double: the product or quotient of doubles as IEEE double
// arithmetic rounds it, where a floating-point unit keeps more precision
// between steps (the 387 unit of 32-bit x86). A quotient this rounds twice
// (64 bits of mantissa, then 53) can differ in its last bit; that changes a
// count only for texts of 1024 bytes or more at a pause within a few units
// in the last place of a whole share.
inline double stored(double x) {
  const volatile double kept = x;
  return kept;
}

// The count a sleep must be given for `ms` milliseconds: truncated toward
// zero, 0 for NaN and negatives, 4294967294 at or above 4294967295.
inline std::uint32_t expected_ms(double ms) {
  if (std::isnan(ms) || ms <= 0.0) {
    return 0;
  }
  const double whole = std::trunc(ms);
  return whole >= 4294967295.0 ? 4294967294U
                               : static_cast<std::uint32_t>(whole);
}

}  // namespace oddrun::fuzzing
