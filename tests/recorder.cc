#include "tests/recorder.h"

#include "platform/env.h"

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
    shown += ']';
    from = call.after_bytes;
  }
  shown.append(bytes, from);
  return shown;
}

void Recorder::note_sleep(std::uint32_t ms) {
  sleeps_.push_back({ms, buffer_.view().size()});
}

// The platform calls, replaced for the whole test binary.
void sleep_ms(std::uint32_t ms) {
  if (active != nullptr) {
    active->note_sleep(ms);
  }
}

void prepare_console() {}
