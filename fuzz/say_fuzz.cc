// Every form of say, with any value and any pause: the bytes written are the
// value's own plus the line end if asked, and one sleep of the right count
// comes between them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/console.h"
#include "fuzz/fuzz_input.h"
#include "tests/recorder.h"

using oddrun::fuzzing::expected_ms;
using oddrun::fuzzing::FuzzCall;
using oddrun::fuzzing::require;
using oddrun::fuzzing::split;
using oddrun::fuzzing::stored;
using oddrun::testing::Recorder;

namespace {

std::string decimal(std::int32_t value) {
  const std::int64_t wide = value;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  return wide < 0 ? "-" + digits : digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const FuzzCall call = split(data, size);
  std::string value_bytes;
  Recorder recorder;
  switch (call.form % 5) {
    case 0:
      say(call.rest, call.pause, call.line_end);
      value_bytes = call.rest;
      break;
    case 1: {
      std::int32_t value = 0;
      std::memcpy(&value, call.rest.data(),
                  std::min(sizeof value, call.rest.size()));
      say(value, call.pause, call.line_end);
      value_bytes = decimal(value);
      break;
    }
    case 2: {
      const char value = call.rest.empty() ? '\0' : call.rest[0];
      say(value, call.pause, call.line_end);
      value_bytes.assign(1, value);
      break;
    }
    case 3: {
      const bool value = !call.rest.empty() && (call.rest[0] & 1) != 0;
      say(value, call.pause, call.line_end);
      value_bytes = value ? "True" : "False";
      break;
    }
    default:  // a C string stops at its first NUL
      say(call.rest.c_str(), call.pause, call.line_end);
      value_bytes = call.rest.substr(0, call.rest.find('\0'));
      break;
  }
  require(recorder.out() == value_bytes + (call.line_end ? "\n" : ""));
  require(recorder.sleeps().size() == 1);
  require(recorder.sleeps()[0].after_bytes == value_bytes.size());
  require(recorder.sleeps()[0].ms == expected_ms(stored(call.pause * 1000.0)));
  return 0;
}
