// Time from a key to its bytes, in process: the terminal hands out the next
// key and notes the time; the program reacts and draws; the next Present
// paints the difference into a buffer and the time is taken again. And the
// start-up: from nothing to the first screen's bytes. Each is measured with
// today's painter and with the landed one (bench/landed_painter.*), in turns,
// in the same run; the best of the turns counts for each.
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
#include "landed_painter.h"
#include "posix/terminfo_caps.h"
#include "recording_terminal.h"
#include "shell/program.h"
#include "terminal/frame_painter.h"

namespace heatsink::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A figure may be this much slower than the landed painter's.
constexpr double kAllowedSlowdown = 1.10;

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

// The latency run: one run of the program, and every frame painted by both
// painters, in turn first, so that both see the same frames, the same
// program work and the same load on the machine. A key's latency for a
// painter is the program's time from the key to Present plus that
// painter's time to paint.
class PairedTimingTerminal final : public Terminal {
 public:
  PairedTimingTerminal(std::string_view road, std::string_view cycle, std::string_view measured,
                       std::size_t cycles)
      : keys_(road, cycle, measured, cycles, TodaysPainter()) {}

  void Present(const Screen& screen, CursorShape cursor) override {
    const auto presented = Clock::now();
    const bool timed = keys_.timing();
    keys_.set_timing(false);
    std::int64_t today_ns = 0;
    std::int64_t landed_ns = 0;
    auto paint = [&](auto& painter, std::int64_t& ns, std::size_t& bytes) {
      const auto begin = Clock::now();
      const std::string out = painter.Paint(screen, cursor);
      ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
      bytes += timed ? out.size() : 0;
      if (buffer_.size() > (1u << 20)) buffer_.clear();
      buffer_ += out;
    };
    if (++presents_ % 2 == 0) {
      paint(today_, today_ns, today_bytes_);
      paint(landed_, landed_ns, landed_bytes_);
    } else {
      paint(landed_, landed_ns, landed_bytes_);
      paint(today_, today_ns, today_bytes_);
    }
    if (!timed) return;
    const std::int64_t program =
        std::chrono::duration_cast<std::chrono::nanoseconds>(presented - keys_.started()).count();
    today_samples_.push_back(program + today_ns);
    landed_samples_.push_back(program + landed_ns);
  }
  Key ReadKey() override { return keys_.ReadKey(); }
  std::optional<Key> PollKey() override { return ReadKey(); }
  void DiscardTypeAhead() override {}
  void Bell() override {}
  void Pause(int) override {}

  std::vector<std::int64_t>& today_samples() { return today_samples_; }
  std::vector<std::int64_t>& landed_samples() { return landed_samples_; }
  std::size_t today_bytes() const { return today_bytes_; }
  std::size_t landed_bytes() const { return landed_bytes_; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  TimingTerminal<FramePainter> keys_;  // hands out the keys and notes their time
  FramePainter today_ = TodaysPainter();
  landed::FramePainter landed_;
  std::string buffer_;
  std::size_t presents_ = 0;
  std::vector<std::int64_t> today_samples_;
  std::vector<std::int64_t> landed_samples_;
  std::size_t today_bytes_ = 0;
  std::size_t landed_bytes_ = 0;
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
                    std::string_view cycle, std::string_view measured, std::size_t cycles) {
  Latency today;
  Latency landed;
  for (auto _ : state) {
    const auto begin = Clock::now();
    PairedTimingTerminal terminal(road, cycle, measured, cycles);
    CalculatorRun run(terminal);
    try {
      RunProgram(run.session);
    } catch (const TerminalEnded&) {
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    benchmark::DoNotOptimize(terminal.buffered());
    today = Summary(terminal.today_samples(), terminal.today_bytes());
    landed = Summary(terminal.landed_samples(), terminal.landed_bytes());
  }
  if (today.samples == 0 || landed.samples == 0) {
    state.SkipWithError("too few samples: the road does not reach its screen");
    return;
  }
  state.counters["median_us"] = today.median_us;
  state.counters["p99_us"] = today.p99_us;
  state.counters["samples"] = static_cast<double>(today.samples);
  state.counters["bytes_per_key"] = today.bytes_per_key;
  state.counters["landed_p99_us"] = landed.p99_us;
  state.counters["landed_bytes_per_key"] = landed.bytes_per_key;
  Record("key to bytes, " + name + ", median", today.median_us, "us");
  Record("key to bytes, " + name + ", median, landed painter", landed.median_us, "us");
  Record("key to bytes, " + name + ", p99", today.p99_us, "us", landed.p99_us * kAllowedSlowdown);
  Record("key to bytes, " + name + ", p99, landed painter", landed.p99_us, "us");
  Record("key to bytes, " + name + ", bytes a key", today.bytes_per_key, "bytes");
  Record("key to bytes, " + name + ", bytes a key, landed painter", landed.bytes_per_key, "bytes");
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
  std::vector<std::int64_t> landed;
  std::vector<std::int64_t> alone;
  for (auto _ : state) {
    // The three in turn, each first in turn, so that they meet the same load.
    for (int run = 0; run < kRuns; ++run) {
      for (int k = 0; k < 3; ++k) {
        const int which = (run + k) % 3;
        const auto begin = Clock::now();
        if (which == 0) {
          landed.push_back(StartUpOnce(landed::FramePainter(), begin));
        } else if (which == 1) {
          today.push_back(StartUpOnce(TodaysPainter(), begin));
        } else {
          FramePainter painter(CursorDialect::kDecscusr, xterm);
          painter.SetWindowSize(Screen::kCols, Screen::kRows);
          alone.push_back(StartUpOnce(std::move(painter), begin));
        }
      }
    }
  }
  for (auto* samples : {&today, &landed, &alone}) std::sort(samples->begin(), samples->end());
  const double today_median = Percentile(today, 0.5) / 1000;
  const double landed_median = Percentile(landed, 0.5) / 1000;
  state.counters["median_us"] = today_median;
  state.counters["landed_median_us"] = landed_median;
  Record("start-up in process to the first screen's bytes, median", today_median, "us",
         landed_median * kAllowedSlowdown);
  Record("start-up in process, median, landed painter", landed_median, "us");
  Record("start-up in process, p99", Percentile(today, 0.99) / 1000, "us",
         Percentile(landed, 0.99) / 1000 * kAllowedSlowdown);
  Record("start-up in process, p99, landed painter", Percentile(landed, 0.99) / 1000, "us");
  Record("start-up in process, median, without the terminfo read", Percentile(alone, 0.5) / 1000,
         "us", landed_median * kAllowedSlowdown);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heatsink::bench
