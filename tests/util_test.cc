#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/util.h"

namespace {

TEST(Please, ReturnsAFreshTextEachCall) {
  std::string first = please();
  EXPECT_EQ(first, "114514");
  EXPECT_EQ(first.size(), 6U);
  first[0] = 'x';
  EXPECT_EQ(please(), "114514") << "a caller's change leaked into later calls";
}

TEST(Jiecheng, IsTheFactorialModulo2To32) {
  struct Case {
    std::int32_t n;
    std::int32_t result;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<Case> cases = {
      {1, 1},
      {2, 2},
      {5, 120},
      {12, 479001600},
      {13, 1932053504},   // 13! mod 2^32
      {17, -288522240},   // low 32 bits 0xEECD8000: the top bit is set
      {20, -2102132736},  // 20! mod 2^32 = 0x82B40000
      {33, kMin},         // 2^31: the last nonzero product
      {34, 0},
      {1000000, 0},
      {kMax, 0},
      {0, 1},
      {-1, 1},
      {kMin, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jiecheng(c.n), c.result) << "n = " << c.n;
  }
}

// Cross-checks every n against a plain running product kept in 64 bits.
TEST(Jiecheng, MatchesARunningProduct) {
  std::uint64_t product = 1;
  for (std::int32_t n = 1; n <= 40; ++n) {
    product = (product * static_cast<std::uint64_t>(n)) & 0xFFFFFFFFU;
    EXPECT_EQ(static_cast<std::uint32_t>(jiecheng(n)), product) << "n = " << n;
  }
}

}  // namespace
