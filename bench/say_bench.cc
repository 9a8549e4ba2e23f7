// What the output functions add on top of the write and the sleep they must
// do: each form with a pause of 0 against a bare std::cout write plus the
// platform's sleep of 0. std::cout writes into a discarding buffer meanwhile.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <limits>
#include <streambuf>
#include <string>

#include "console/console.h"
#include "platform/env.h"
#include "util/util.h"

namespace {

using oddrun::platform::sleep_ms;

class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*s*/, std::streamsize n) override {
    return n;
  }
};

// Points std::cout at a discarding buffer for the life of one benchmark.
class Muted {
 public:
  Muted() : saved_(std::cout.rdbuf(&sink_)) {}
  ~Muted() { std::cout.rdbuf(saved_); }
  Muted(const Muted&) = delete;
  Muted& operator=(const Muted&) = delete;

 private:
  Discard sink_;
  std::streambuf* saved_;
};

void BM_BareWriteAndSleep(benchmark::State& state) {
  const Muted muted;
  for (auto _ : state) {
    std::cout.write("21", 2);
    sleep_ms(0);
    std::cout.put('\n');
  }
}
BENCHMARK(BM_BareWriteAndSleep);

// One value of each form, through say with a pause of 0.
template <typename T>
void BM_Say(benchmark::State& state, T value) {
  const Muted muted;
  for (auto _ : state) {
    say(value, 0.0, true);
  }
}
BENCHMARK_CAPTURE(BM_Say, int, std::int32_t{21});
BENCHMARK_CAPTURE(BM_Say, char, 'x');
BENCHMARK_CAPTURE(BM_Say, bool, true);
BENCHMARK_CAPTURE(BM_Say, literal, "hi");

// The text form copies its argument; across lengths, against writing the
// same bytes bare.
void BM_BareTextWriteAndSleep(benchmark::State& state) {
  const Muted muted;
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    sleep_ms(0);
    std::cout.put('\n');
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareTextWriteAndSleep)->RangeMultiplier(8)->Range(8, 1 << 15);

void BM_SayText(benchmark::State& state) {
  const Muted muted;
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    say(text, 0.0, true);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SayText)->RangeMultiplier(8)->Range(8, 1 << 15);

// ysay writes and sleeps once per byte; the baseline does the same by hand.
void BM_BareBytewiseWriteAndSleep(benchmark::State& state) {
  const Muted muted;
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    for (const char byte : text) {
      std::cout.put(byte);
      sleep_ms(0);
    }
    std::cout.put('\n');
  }
}
BENCHMARK(BM_BareBytewiseWriteAndSleep)->Arg(1)->Arg(16);

void BM_Ysay(benchmark::State& state) {
  const Muted muted;
  const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    ysay(text, 0.0, true);
  }
}
BENCHMARK(BM_Ysay)->Arg(1)->Arg(16);

void BM_Jiecheng(benchmark::State& state) {
  auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(jiecheng(n));
  }
}
BENCHMARK(BM_Jiecheng)
    ->Arg(1)
    ->Arg(12)
    ->Arg(33)
    ->Arg(34)
    ->Arg(std::numeric_limits<std::int32_t>::max());

void BM_Please(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(please());
  }
}
BENCHMARK(BM_Please);

}  // namespace

BENCHMARK_MAIN();
