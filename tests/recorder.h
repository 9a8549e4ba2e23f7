// A stand-in for the platform layer, linked instead of a real platform
// source: sleep_ms records the count it was asked for instead of sleeping,
// show_before_pause is noted, and a Recorder catches std::cout in a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace oddrun::testing {

struct SleepCall {
  std::uint32_t ms;
  std::size_t after_bytes;  // how much had been written when it was asked
  bool shown;  // whether show_before_pause came just before it, on std::cout
};

// While alive, redirects std::cout into a buffer and records every sleep_ms.
// One at a time; not thread-safe.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The bytes written so far.
  [[nodiscard]] std::string out() const { return buffer_.str(); }
  [[nodiscard]] const std::vector<SleepCall>& sleeps() const { return sleeps_; }
  // The bytes with each sleep shown in place as "[ms]", e.g. "21[1000]\n";
  // "[ms unshown]" where show_before_pause did not come just before it.
  [[nodiscard]] std::string timeline() const;

  void note_sleep(std::uint32_t ms);
  void note_show(const std::ostream& out);

 private:
  std::stringbuf buffer_;
  std::streambuf* saved_;
  std::vector<SleepCall> sleeps_;
  bool shown_ = false;
};

}  // namespace oddrun::testing
