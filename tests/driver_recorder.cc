// Linked with the program's entry (main.cc) and the recording stand-in for
// the platform layer: records the whole run without sleeping, and at exit
// prints its timeline, every write with each pause it asked for in place
// ("1[1000]\n21[1000]\n..."), so that a test sees exactly what the entry
// asks for, in order, whatever the machine's load.
#include <iostream>
#include <memory>
#include <string>

#include "tests/recorder.h"

namespace {

struct RecordedRun {
  std::unique_ptr<oddrun::testing::Recorder> recorder =
      std::make_unique<oddrun::testing::Recorder>();
  RecordedRun() = default;
  RecordedRun(const RecordedRun&) = delete;
  RecordedRun& operator=(const RecordedRun&) = delete;
  ~RecordedRun() {
    const std::string timeline = recorder->timeline();
    recorder.reset();  // gives std::cout its own buffer back
    std::cout << timeline << std::flush;
  }
};

// Constructed before main and destroyed after it returns: a test program's
// own start-up, never the library's.
const RecordedRun run;  // NOLINT(cert-err58-cpp)

}  // namespace
