#include "tests/recorder.h"

#include "platform/env.h"

namespace oddrun::testing {
namespace {
Recorder* active = nullptr;
}  // namespace

Recorder::Recorder() : saved_(std::cout.rdbuf(&buffer_)) { active = this; }

Recorder::~Recorder() {
  std::cout.rdbuf(saved_);
  std::cout.clear();
  active = nullptr;
}

std::string Recorder::timeline() const {
  const std::string bytes = out();
  std::string shown;
  std::size_t from = 0;
  for (const SleepCall& call : sleeps_) {
    shown.append(bytes, from, call.after_bytes - from);
    shown += '[';
    shown += std::to_string(call.ms);
    if (!call.shown) {
      shown += " unshown";  // the platform was not asked to show it first
    }
    shown += ']';
    from = call.after_bytes;
  }
  shown.append(bytes, from);
  return shown;
}

void Recorder::note_sleep(std::uint32_t ms) {
  sleeps_.push_back({ms, buffer_.str().size(), shown_});
  shown_ = false;
}

void Recorder::note_show(const std::ostream& out) {
  shown_ = &out == &std::cout;
}

}  // namespace oddrun::testing

// The platform's sleep, for every program that links this stand-in.
void oddrun::platform::sleep_ms(std::uint32_t ms) {
  if (oddrun::testing::active != nullptr) {
    oddrun::testing::active->note_sleep(ms);
  }
}

// No last-error value here, as on POSIX.
std::uint32_t oddrun::platform::last_error() { return 0; }
void oddrun::platform::set_last_error(std::uint32_t /*value*/) {}

// The program's own SIGPIPE set-up changes nothing here.
void oddrun::platform::ignore_broken_pipe() {}

void oddrun::platform::show_before_pause(std::ostream& out) {
  if (oddrun::testing::active != nullptr) {
    oddrun::testing::active->note_show(out);
  }
}
