// Small computations that write nothing and keep no state.
#ifndef ODDRUN_UTIL_UTIL_H_
#define ODDRUN_UTIL_UTIL_H_

#include <oddrun/api.h>

#include <cstdint>
#include <string>

// Returns a new text "114514" that the caller owns.
ODDRUN_API std::string please();

// Returns n! modulo 2^32, read as a signed 32-bit integer: exact for n from 1
// to 12, the low 32 bits of the product above (negative where the top bit is
// set, which first happens at 17; 19 and 23, for instance, are positive),
// and 0 from 34 on. n below 1 gives 1, the empty product.
// Constant stack, at most 32 multiplications, for every n.
ODDRUN_API std::int32_t jiecheng(std::int32_t n);

#endif  // ODDRUN_UTIL_UTIL_H_
