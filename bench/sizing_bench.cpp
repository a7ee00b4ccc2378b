// The sizing engine's speed: rating one geometry, and a search over the
// whole grid where nothing meets the requirement (every extrusion rated),
// beside one that stops early; and selector's list screen from the form's
// last answer to the list presented. Each figure is a median, with its
// target; the search must also give the same ranked list at every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "figures.h"
#include "frame_file.h"
#include "posix/posix_file_store.h"
#include "posix/terminfo_caps.h"
#include "recording_terminal.h"
#include "selector/selector_program.h"
#include "selector/selector_screens.h"
#include "sizing/materials.h"
#include "sizing/rating.h"
#include "sizing/search.h"
#include "terminal/frame_painter.h"

namespace heatsink::bench {
namespace {

using Clock = std::chrono::steady_clock;
using sizing::Conditions;
using sizing::ForcedAir;
using sizing::Power;
using sizing::StillAir;

constexpr double kMm = 1e-3;
constexpr double kRatingLimitMicroseconds = 20;
constexpr double kSearchLimitMilliseconds = 100;
constexpr double kListLimitMilliseconds = 150;

sizing::PlateFinSink Sink() {
  return {100 * kMm,
          100 * kMm,
          40 * kMm,
          5 * kMm,
          12,
          2 * kMm,
          sizing::DefaultMaterial(),
          sizing::DefaultFinish()};
}

const sizing::Footprint& Device() {
  static const sizing::Footprint to220 = *sizing::FindCaseStyleFootprint("TO-220");
  return to220;
}

sizing::Requirement Need(double rsa_max, sizing::Cooling cooling) {
  sizing::Requirement r;
  r.rsa_max = rsa_max;
  r.power = 30;
  r.ambient = 40;
  r.footprint = Device();
  r.cooling = cooling;
  r.material = sizing::DefaultMaterial();
  r.finish = sizing::DefaultFinish();
  return r;
}

template <typename Work>
double MedianSeconds(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<std::size_t>(runs / 2)];
}

void BM_RateStillAir(benchmark::State& state) {
  const Conditions conditions{40, Power{30}, StillAir{}, true};
  for (auto _ : state) benchmark::DoNotOptimize(sizing::RatePlateFin(Sink(), conditions, Device()));
}
BENCHMARK(BM_RateStillAir);

void BM_RateForcedAir(benchmark::State& state) {
  const Conditions conditions{40, Power{30}, ForcedAir{2}, true};
  for (auto _ : state) benchmark::DoNotOptimize(sizing::RatePlateFin(Sink(), conditions, Device()));
}
BENCHMARK(BM_RateForcedAir);

void BM_SelectNothingMeets(benchmark::State& state) {
  const sizing::Requirement need = Need(0.01, ForcedAir{2});
  for (auto _ : state) benchmark::DoNotOptimize(sizing::SelectPlateFins(need, {}));
}
BENCHMARK(BM_SelectNothingMeets)->Unit(benchmark::kMillisecond);

// The candidates' sizes and ratings, to compare one run with another.
std::string Listing(const sizing::Selection& s) {
  std::string text;
  char line[160];
  for (const sizing::Candidate& c : s.candidates) {
    std::snprintf(line, sizeof line, "%.1f %.1f %.1f %.1f %d %.1f %.17g\n", c.sink.width / kMm,
                  c.sink.length / kMm, c.sink.fin_height / kMm, c.sink.base_thickness / kMm,
                  c.sink.fin_count, c.sink.fin_thickness / kMm, c.rating.rsa);
    text += line;
  }
  return text;
}

void RecordRatings() {
  const struct {
    const char* name;
    Conditions conditions;
  } cases[] = {
      {"rating one geometry, still air (median)", {40, Power{30}, StillAir{}, true}},
      {"rating one geometry, fins up (median)",
       {40, Power{30}, StillAir{sizing::Orientation::kBaseHorizontalUp}, true}},
      {"rating one geometry, forced 2 m/s (median)", {40, Power{30}, ForcedAir{2}, true}},
  };
  for (const auto& c : cases) {
    const double seconds = MedianSeconds(2001, [&] {
      benchmark::DoNotOptimize(sizing::RatePlateFin(Sink(), c.conditions, Device()));
    });
    Record(c.name, seconds * 1e6, "us", kRatingLimitMicroseconds);
  }
}

void RecordSearches() {
  const struct {
    const char* name;
    sizing::Requirement need;
  } cases[] = {
      {"--select, whole grid, still air, none meets", Need(0.01, StillAir{})},
      {"--select, whole grid, fins up, none meets",
       Need(0.01, StillAir{sizing::Orientation::kBaseHorizontalUp})},
      {"--select, whole grid, 1 m/s, none meets", Need(0.01, ForcedAir{1})},
      {"--select, whole grid, 5 m/s, none meets", Need(0.01, ForcedAir{5})},
      {"--select, still air, 1.5 C/W (stops early)", Need(1.5, StillAir{})},
      {"--select, 2 m/s, 0.5 C/W (stops early)", Need(0.5, ForcedAir{2})},
  };
  int differing = 0;
  for (const auto& c : cases) {
    const std::string first = Listing(sizing::SelectPlateFins(c.need, {}).value());
    const double seconds = MedianSeconds(11, [&] {
      const sizing::Selection again = sizing::SelectPlateFins(c.need, {}).value();
      if (Listing(again) != first) ++differing;
    });
    Record(c.name, seconds * 1e3, "ms", kSearchLimitMilliseconds);
  }
  Record("--select runs whose list differed from the first", differing, "runs", 0);
}

// Paints each frame as the terminal edition does on xterm-256color, and
// ends the list screen's run at its first wait for a key: by then the list
// is searched, drawn and its bytes made.
class FirstWaitTerminal final : public Terminal {
 public:
  struct Presented {};
  FirstWaitTerminal()
      : painter_(CursorDialect::kDecscusr, ReadTerminalCaps("xterm-256color", false, false)) {
    painter_.SetWindowSize(Screen::kCols, Screen::kRows);
  }
  void Present(const Screen& screen, CursorShape cursor) override {
    bytes_ += painter_.Paint(screen, cursor).size();
  }
  Key ReadKey() override { throw Presented{}; }
  std::optional<Key> PollKey() override { return std::nullopt; }
  void DiscardTypeAhead() override {}
  void Bell() override {}
  void Pause(int) override {}

 private:
  FramePainter painter_;
  std::size_t bytes_ = 0;
};

// From the form's last answer to the complete list on the screen: the
// search and the drawing of the first page, as the list screen does them.
void RecordListTime() {
  const struct {
    const char* name;
    sizing::Requirement need;
  } cases[] = {
      {"form to list on screen, still air, 1.5 C/W", Need(1.5, StillAir{})},
      {"form to list on screen, 1 m/s, none meets", Need(0.01, ForcedAir{1})},
  };
  for (const auto& c : cases) {
    const double seconds = MedianSeconds(11, [&] {
      FirstWaitTerminal terminal;
      Console console(terminal);
      PosixFileStore files;
      selector::SelectorSession session(console, files);
      session.requirement = c.need;
      try {
        selector::CandidateList(session, selector::ListPage{0});
      } catch (const FirstWaitTerminal::Presented&) {
      }
    });
    Record(c.name, seconds * 1e3, "ms", kListLimitMilliseconds);
  }
}

// A session of selector's full screen, its frames written for the ncurses
// replay: the title, the form (defaults kept but the first three), the
// list, its second page, a candidate's page with its plot, the list again,
// and out. Returns false when it cannot be written.
bool WriteSelectorFrames(const std::string& path) {
  RecordingTerminal terminal;
  terminal.KeepFrames(true);
  terminal.Type(" N1.5\r30\r40\r1114\r\r\r\rNN1LX");
  Console console(terminal);
  PosixFileStore files;
  selector::SelectorSession session(console, files);
  try {
    selector::RunSelectorScreens(session);
  } catch (const TerminalEnded&) {
    return false;  // the keys ran out before X: not the session meant
  }
  return WriteFrameFile(path, terminal.kept());
}

}  // namespace
}  // namespace heatsink::bench

int main(int argc, char** argv) {
  // --selector-frames=FILE: only the session's frames, for the replay.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--selector-frames=", 0) == 0) {
      if (heatsink::bench::WriteSelectorFrames(arg.substr(18))) return 0;
      std::fprintf(stderr, "sizing_bench: the selector session could not be recorded\n");
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  heatsink::bench::RecordRatings();
  heatsink::bench::RecordSearches();
  heatsink::bench::RecordListTime();
  const int missed = heatsink::bench::PrintFigures();
  std::printf("%d target(s) missed\n", missed);
  return 0;
}
