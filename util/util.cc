#include "util/util.h"

std::string please() { return "114514"; }

std::int32_t jiecheng(std::int32_t n) {
  // 34! holds 32 factors of two, so every product from there on is 0 mod 2^32.
  if (n >= 34) {
    return 0;
  }
  // Unsigned arithmetic wraps modulo 2^32 where signed would overflow.
  std::uint32_t product = 1;
  for (std::int32_t k = 2; k <= n; ++k) {
    product *= static_cast<std::uint32_t>(k);
  }
  return static_cast<std::int32_t>(product);  // two's complement since C++20
}
