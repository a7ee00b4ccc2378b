// Time from a key to its bytes, in process: the terminal hands out the next
// key and notes the time; the program reacts and draws; the next Present
// paints the difference into a buffer and the time is taken again. And the
// start-up: from nothing to the first screen's bytes. Each is held to an
// absolute budget (the painter of an earlier commit, as a program, is the
// start-up run's baseline in pty_start_run).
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
#include "posix/terminfo_caps.h"
#include "recording_terminal.h"
#include "shell/program.h"
#include "terminal/frame_painter.h"

namespace heatsink::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The budgets. A key's bytes are ready well inside a 60 Hz frame
// (16.7 ms): a typed character within 50 us, a change of the whole screen
// within 500 us. The first screen's bytes within 250 us of the start (its
// p99 within 500 us), the terminal's description read included.
constexpr double kTypedKeyP99Us = 50;
constexpr double kScreenChangeP99Us = 500;
constexpr double kStartUpMedianUs = 250;
constexpr double kStartUpP99Us = 500;

// Today's painter as the POSIX back end makes it on xterm-256color.
FramePainter TodaysPainter() {
  FramePainter painter(CursorDialect::kDecscusr, ReadTerminalCaps("xterm-256color", false, false));
  painter.SetWindowSize(Screen::kCols, Screen::kRows);
  return painter;
}

// Ends a start-up run once the first frame is painted.
struct FirstFramePainted {};

// Keys: a road to the place measured, then a cycle repeated until `cycles`
// have passed. Only keys of the cycle marked '+' in `measured` are timed.
// Each frame is painted with `Painter`; the start-up run stops after the first.
template <typename Painter>
class TimingTerminal final : public Terminal {
 public:
  TimingTerminal(std::string_view road, std::string_view cycle, std::string_view measured,
                 std::size_t cycles, Painter painter, bool stop_after_first = false)
      : road_(road),
        cycle_(cycle),
        measured_(measured),
        cycles_(cycles),
        painter_(std::move(painter)),
        stop_after_first_(stop_after_first) {}

  void Present(const Screen& screen, CursorShape cursor) override {
    const std::string bytes = painter_.Paint(screen, cursor);
    if (buffer_.size() > (1u << 20)) buffer_.clear();
    buffer_ += bytes;
    if (stop_after_first_) throw FirstFramePainted{};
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

  std::size_t buffered() const { return buffer_.size(); }
  // For the paired run, which paints by itself.
  bool timing() const { return timing_; }
  void set_timing(bool timing) { timing_ = timing; }
  Clock::time_point started() const { return start_; }

 private:
  std::string road_;
  std::string cycle_;
  std::string measured_;
  std::size_t cycles_;
  std::size_t next_ = 0;
  Painter painter_;
  bool stop_after_first_;
  std::string buffer_;
  bool timing_ = false;
  Clock::time_point start_;
};

double Percentile(const std::vector<std::int64_t>& sorted, double p) {
  const std::size_t rank = static_cast<std::size_t>(p * static_cast<double>(sorted.size()));
  return static_cast<double>(sorted[std::min(rank, sorted.size() - 1)]);
}

// The latency run: one run of the program on today's painter. A key's
// latency is the program's time from the key to Present plus the painter's
// time to paint.
class LatencyTerminal final : public Terminal {
 public:
  LatencyTerminal(std::string_view road, std::string_view cycle, std::string_view measured,
                  std::size_t cycles)
      : keys_(road, cycle, measured, cycles, TodaysPainter()) {}

  void Present(const Screen& screen, CursorShape cursor) override {
    const bool timed = keys_.timing();
    keys_.set_timing(false);
    const std::string out = painter_.Paint(screen, cursor);
    const auto painted = Clock::now();
    if (buffer_.size() > (1u << 20)) buffer_.clear();
    buffer_ += out;
    if (!timed) return;
    bytes_ += out.size();
    samples_.push_back(
        std::chrono::duration_cast<std::chrono::nanoseconds>(painted - keys_.started()).count());
  }
  Key ReadKey() override { return keys_.ReadKey(); }
  std::optional<Key> PollKey() override { return ReadKey(); }
  void DiscardTypeAhead() override {}
  void Bell() override {}
  void Pause(int) override {}

  std::vector<std::int64_t>& samples() { return samples_; }
  std::size_t bytes() const { return bytes_; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  TimingTerminal<FramePainter> keys_;  // hands out the keys and notes their time
  FramePainter painter_ = TodaysPainter();
  std::string buffer_;
  std::vector<std::int64_t> samples_;
  std::size_t bytes_ = 0;
};

struct Latency {
  double median_us = 0;
  double p99_us = 0;
  double bytes_per_key = 0;
  std::size_t samples = 0;
};

Latency Summary(std::vector<std::int64_t>& samples, std::size_t bytes) {
  Latency latency;
  const std::size_t timed = samples.size();
  if (timed < 1000) return latency;
  // The first keys warm the caches and the allocator; they are left out.
  samples.erase(samples.begin(),
                samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 20));
  std::sort(samples.begin(), samples.end());
  latency.median_us = Percentile(samples, 0.5) / 1000;
  latency.p99_us = Percentile(samples, 0.99) / 1000;
  latency.samples = samples.size();
  latency.bytes_per_key = static_cast<double>(bytes) / static_cast<double>(timed);
  return latency;
}

void MeasureLatency(benchmark::State& state, const std::string& name, std::string_view road,
                    std::string_view cycle, std::string_view measured, std::size_t cycles,
                    double p99_budget_us) {
  Latency today;
  for (auto _ : state) {
    const auto begin = Clock::now();
    LatencyTerminal terminal(road, cycle, measured, cycles);
    CalculatorRun run(terminal);
    try {
      RunProgram(run.session);
    } catch (const TerminalEnded&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    benchmark::DoNotOptimize(terminal.buffered());
    today = Summary(terminal.samples(), terminal.bytes());
  }
  if (today.samples == 0) {
    state.SkipWithError("too few samples: the road does not reach its screen");
    return;
  }
  state.counters["median_us"] = today.median_us;
  state.counters["p99_us"] = today.p99_us;
  state.counters["samples"] = static_cast<double>(today.samples);
  state.counters["bytes_per_key"] = today.bytes_per_key;
  Record("key to bytes, " + name + ", median", today.median_us, "us");
  Record("key to bytes, " + name + ", p99", today.p99_us, "us", p99_budget_us);
  Record("key to bytes, " + name + ", bytes a key", today.bytes_per_key, "bytes");
}

// A digit typed at method A's Tj prompt, then Backspace, over and over.
void BM_KeyToBytes_TypedDigit(benchmark::State& state) {
  MeasureLatency(state, "typed digit", "  1n 1n", "1\b", "+-", 60000, kTypedKeyP99Us);
}
BENCHMARK(BM_KeyToBytes_TypedDigit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Every key a full screen change: method menu, summary, method menu, main
// menu, explanation prompt, summary, method menu ...
void BM_KeyToBytes_ScreenChange(benchmark::State& state) {
  MeasureLatency(state, "full screen change", "  1n ", "6 x1n ", "++++++", 10000,
                 kScreenChangeP99Us);
}
BENCHMARK(BM_KeyToBytes_ScreenChange)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From nothing to the first screen's bytes: the painter made (today's reads
// the terminal's description, as the program does), the program started,
// the maker screen drawn and painted.
template <typename Painter>
std::int64_t StartUpOnce(Painter painter, const Clock::time_point begin) {
  TimingTerminal terminal("", "", "", 0, std::move(painter), true);
  CalculatorRun run(terminal);
  try {
    RunProgram(run.session);
  } catch (const FirstFramePainted&) {
  } catch (const TerminalEnded&) {
  }
  benchmark::DoNotOptimize(terminal.buffered());
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
}

void BM_StartUp(benchmark::State& state) {
  constexpr int kRuns = 6000;
  // The capabilities as read once, for the figure of the painter alone.
  const TerminalCaps xterm = ReadTerminalCaps("xterm-256color", false, false);
  std::vector<std::int64_t> today;
  std::vector<std::int64_t> alone;
  for (auto _ : state) {
    // The two in turn, so that they meet the same load.
    for (int run = 0; run < kRuns; ++run) {
      for (int k = 0; k < 2; ++k) {
        const auto begin = Clock::now();
        if ((run + k) % 2 == 0) {
          today.push_back(StartUpOnce(TodaysPainter(), begin));
        } else {
          FramePainter painter(CursorDialect::kDecscusr, xterm);
          painter.SetWindowSize(Screen::kCols, Screen::kRows);
          alone.push_back(StartUpOnce(std::move(painter), begin));
        }
      }
    }
  }
  for (auto* samples : {&today, &alone}) std::sort(samples->begin(), samples->end());
  const double today_median = Percentile(today, 0.5) / 1000;
  state.counters["median_us"] = today_median;
  Record("start-up in process to the first screen's bytes, median", today_median, "us",
         kStartUpMedianUs);
  Record("start-up in process, p99", Percentile(today, 0.99) / 1000, "us", kStartUpP99Us);
  Record("start-up in process, median, without the terminfo read", Percentile(alone, 0.5) / 1000,
         "us", kStartUpMedianUs);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatsink::bench
