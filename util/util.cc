#include "util/util.h"

#include <cstdint>

std::string please() { return "114514"; }

std::int32_t jiecheng(std::int32_t n) {
  // 34! holds 32 factors of two, so every product from there on is 0 mod 2^32.
  if (n >= 34) {
    return 0;
  }
  // Each step multiplies in 64 bits, where the product of a 32-bit value and
  // a factor below 34 cannot overflow, then keeps the low 32 bits.
  std::uint32_t product = 1;
  for (std::int32_t k = 2; k <= n; ++k) {
    product = static_cast<std::uint32_t>(std::uint64_t{product} *
                                         static_cast<std::uint64_t>(k));
  }
  // The low 32 bits read as two's complement, spelt out so that C++17 gives
  // the same value as C++20 without relying on the implementation.
  constexpr std::uint32_t kTopBit = 0x80000000U;
  if (product < kTopBit) {
    return static_cast<std::int32_t>(product);
  }
  return static_cast<std::int32_t>(product - kTopBit) + INT32_MIN;
}
