// Time from a key to its bytes, in process: the terminal hands out the next
// key and notes the time; the program reacts and draws; the next Present
// paints the difference into a buffer and the time is taken again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "figures.h"
#include "flow/session.h"
#include "recording_terminal.h"
#include "shell/program.h"
#include "terminal/frame_painter.h"

namespace heatsink::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Keys: a road to the place measured, then a cycle repeated until `cycles`
// have passed. Only keys of the cycle marked '+' in `measured` are timed.
class TimingTerminal final : public Terminal {
 public:
  TimingTerminal(std::string_view road, std::string_view cycle, std::string_view measured,
                 std::size_t cycles)
      : road_(road),
        cycle_(cycle),
        measured_(measured),
        cycles_(cycles),
        painter_(CursorDialect::kDecscusr, XtermCaps()) {
    painter_.SetWindowSize(Screen::kCols, Screen::kRows);
    samples_.reserve(cycles *
                     static_cast<std::size_t>(std::count(measured.begin(), measured.end(), '+')));
  }

  void Present(const Screen& screen, CursorShape cursor) override {
    const std::string bytes = painter_.Paint(screen, cursor);
    if (buffer_.size() > (1u << 20)) buffer_.clear();
    buffer_ += bytes;
    if (timing_) {
      const auto done = Clock::now();
      samples_.push_back(
          std::chrono::duration_cast<std::chrono::nanoseconds>(done - start_).count());
      bytes_ += bytes.size();
      timing_ = false;
    }
  }

  Key ReadKey() override {
    timing_ = false;
    char c = 0;
    if (next_ < road_.size()) {
      c = road_[next_++];
    } else {
      const std::size_t at = (next_ - road_.size()) % cycle_.size();
      if ((next_ - road_.size()) / cycle_.size() >= cycles_) throw TerminalEnded{0, "done"};
      c = cycle_[at];
      ++next_;
      timing_ = measured_[at] == '+';
    }
    if (timing_) start_ = Clock::now();
    return Key::Char(static_cast<std::uint8_t>(c));
  }
  std::optional<Key> PollKey() override { return ReadKey(); }
  void DiscardTypeAhead() override {}
  void Bell() override {}
  void Pause(int) override {}

  std::vector<std::int64_t>& samples() { return samples_; }
  std::size_t measured_bytes() const { return bytes_; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  std::string road_;
  std::string cycle_;
  std::string measured_;
  std::size_t cycles_;
  std::size_t next_ = 0;
  FramePainter painter_;
  std::string buffer_;
  bool timing_ = false;
  Clock::time_point start_;
  std::vector<std::int64_t> samples_;
  std::size_t bytes_ = 0;
};

double Percentile(const std::vector<std::int64_t>& sorted, double p) {
  const std::size_t rank = static_cast<std::size_t>(p * static_cast<double>(sorted.size()));
  return static_cast<double>(sorted[std::min(rank, sorted.size() - 1)]);
}

void MeasureLatency(benchmark::State& state, const std::string& name, std::string_view road,
                    std::string_view cycle, std::string_view measured, std::size_t cycles) {
  std::vector<std::int64_t> samples;
  std::size_t bytes = 0;
  for (auto _ : state) {
    TimingTerminal terminal(road, cycle, measured, cycles);
    Console console(terminal);
    Session session(console);
    const auto begin = Clock::now();
    try {
      RunProgram(session);
    } catch (const TerminalEnded&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    samples = std::move(terminal.samples());
    bytes = terminal.measured_bytes();
    benchmark::DoNotOptimize(terminal.buffered());
  }
  if (samples.size() < 1000) {
    state.SkipWithError("too few samples: the road does not reach its screen");
    return;
  }
  const std::size_t timed = samples.size();
  // The first keys warm the caches and the allocator; they are left out.
  samples.erase(samples.begin(),
                samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 20));
  std::sort(samples.begin(), samples.end());
  const double median_us = Percentile(samples, 0.5) / 1000;
  const double p99_us = Percentile(samples, 0.99) / 1000;
  const double max_us = static_cast<double>(samples.back()) / 1000;
  state.counters["median_us"] = median_us;
  state.counters["p99_us"] = p99_us;
  state.counters["max_us"] = max_us;
  state.counters["samples"] = static_cast<double>(samples.size());
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(timed);
  Record("key to bytes, " + name + ", median", median_us, "us");
  Record("key to bytes, " + name + ", p99", p99_us, "us");
}

// A digit typed at method A's Tj prompt, then Backspace, over and over.
void BM_KeyToBytes_TypedDigit(benchmark::State& state) {
  MeasureLatency(state, "typed digit", "  1n 1n", "1\b", "+-", 60000);
}
BENCHMARK(BM_KeyToBytes_TypedDigit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Every key a full screen change: method menu, summary, method menu, main
// menu, explanation prompt, summary, method menu ...
void BM_KeyToBytes_ScreenChange(benchmark::State& state) {
  MeasureLatency(state, "full screen change", "  1n ", "6 x1n ", "++++++", 10000);
}
BENCHMARK(BM_KeyToBytes_ScreenChange)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatsink::bench
