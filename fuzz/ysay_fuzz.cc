// ysay with any text and any total pause: each byte is written and followed
// by one sleep of the same count, then the line end if asked.
#include <cstdint>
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const FuzzCall call = split(data, size);
  Recorder recorder;
  ysay(call.rest, call.pause, call.line_end);
  const std::string& text = call.rest;
  require(recorder.out() == text + (call.line_end ? "\n" : ""));
  require(recorder.sleeps().size() == text.size());
  const std::uint32_t each =
      text.empty() ? 0
                   : expected_ms(stored(stored(call.pause * 1000.0) /
                                        static_cast<double>(text.size())));
  for (std::size_t i = 0; i < recorder.sleeps().size(); ++i) {
    require(recorder.sleeps()[i].after_bytes == i + 1);
    require(recorder.sleeps()[i].ms == each);
  }
  return 0;
}
