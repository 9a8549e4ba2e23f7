// Table-driven checks of what the output functions write and when they sleep.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/recorder.h"

// One call (or a few) and the timeline it must leave, e.g. "21[1000]\n".
struct TimelineCase {
  const char* name;
  std::function<void()> call;
  std::string timeline;
};

// Runs each case under a fresh Recorder and compares its timeline, tagging
// any mismatch with the case's name.
inline void expect_timelines(const std::vector<TimelineCase>& cases) {
  for (const TimelineCase& c : cases) {
    const Recorder recorder;
    c.call();
    EXPECT_EQ(recorder.timeline(), c.timeline) << c.name;
  }
}
