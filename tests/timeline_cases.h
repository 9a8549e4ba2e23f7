// Table-driven checks of what the output functions write and when they sleep.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/recorder.h"

namespace oddrun::testing {

// One call (or a few) and the timeline it must leave, e.g. "21[1000]\n".
struct TimelineCase {
  const char* name;
  std::function<void()> call;
  std::string timeline;
};

// `value` as an xvalue, the argument an rvalue is, for the overloads that
// an rvalue picks (std::move would do, but reads as a mistake for a
// pointer).
template <typename T>
T&& xvalue(T& value) {
  return static_cast<T&&>(value);
}

// Runs each case under a fresh Recorder, between `before` and `after` (say,
// setting a stream state and writing behind the call), and compares its
// timeline, tagging any mismatch with the case's name.
inline void expect_timelines(
    const std::vector<TimelineCase>& cases,
    const std::function<void()>& before = [] {},
    const std::function<void()>& after = [] {}) {
  for (const TimelineCase& c : cases) {
    const Recorder recorder;
    before();
    c.call();
    after();
    std::cout.width(0);
    EXPECT_EQ(recorder.timeline(), c.timeline) << c.name;
  }
}

}  // namespace oddrun::testing
