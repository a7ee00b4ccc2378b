// Bytes sent to the terminal: a typed digit, keys a screen ignores, the first
// frame of every screen, and one recorded session (whose frames are written
// out for the ncurses replay to paint the same sequence).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bench_options.h"
#include "figures.h"
#include "frame_file.h"
#include "key_loop.h"
#include "recording_terminal.h"

namespace heatsink::bench {
namespace {

constexpr double kFullScreenLimit = 4096;
constexpr double kTypedKeyLimit = 16;

// Key roads from the start of the program; the maker and purpose screens
// each take one key.
constexpr const char* kToMethodMenu = "  1n ";
constexpr const char* kFormAValues = "125\r25\r10\r1.5\r.5\r";
constexpr const char* kFormDValues = "125\r25\r10\r1.5\r";

// What a road has to show at its end, so a road that no longer leads where it
// should is an error, not a quiet wrong figure.
struct Road {
  std::string name;
  std::string keys;
  std::vector<std::string> shows;
};

std::string Keys(std::initializer_list<std::string> parts) {
  std::string keys;
  for (const std::string& part : parts) keys += part;
  return keys;
}

bool Shows(const RecordingTerminal& terminal, const std::vector<std::string>& texts) {
  if (!terminal.last()) return false;
  const std::string dump = terminal.last()->screen.DumpText();
  return std::all_of(texts.begin(), texts.end(),
                     [&](const std::string& text) { return dump.find(text) != std::string::npos; });
}

// Runs a road; false (and the benchmark marked failed) when it does not
// reach its screen.
bool RunRoad(benchmark::State& state, RecordingTerminal& terminal, const Road& road) {
  RunFromStart(terminal, road.keys);
  if (terminal.keys_read() != road.keys.size() || !Shows(terminal, road.shows)) {
    state.SkipWithError(("road does not reach " + road.name).c_str());
    return false;
  }
  return true;
}

const std::vector<Road>& ScreenRoads() {
  const std::string menu = kToMethodMenu;
  static const std::vector<Road> roads = {
      {"maker screen", "", {"Manufacturing Plant Locations"}},
      {"purpose screen", " ", {"This program will provide"}},
      {"main menu", "  ", {"PROGRAM OPTIONS"}},
      {"explanation prompt", "  1", {"full explanation"}},
      {"tutorial page 1", "  1y", {"DETERMINING POWER DISSIPATION"}},
      {"tutorial page 2", "  1y ", {"simplified schematic"}},
      {"tutorial page 3", "  1y  ", {"From this schematic"}},
      {"summary", "  1n", {"Solving for the thermal resistance"}},
      {"method menu", menu, {"Interface data information"}},
      {"load-first prompt", menu + "1", {"wish to load first"}},
      {"method A form", menu + "1n", {"METHOD (A)", "Enter value for Tj"}},
      {"method B form", menu + "2n", {"METHOD (B)", "Enter value for Tc"}},
      {"method C form", menu + "3n", {"METHOD (C)", "Enter value for Ts"}},
      {"method D form", menu + "4n", {"METHOD (D)", "Enter value for Tj"}},
      {"result menu A-C", Keys({menu, "1n", kFormAValues, "n"}), {"RΘsa value", "Save value"}},
      {"result menu D", Keys({menu, "4n", kFormDValues, "n"}), {"RΘca value", "Save value"}},
      {"case-style menu", menu + "5", {"Select case style:"}},
      {"table TO-3", menu + "51", {"Select interface material"}},
      {"table TO-66", menu + "52", {"Select interface material"}},
      {"table TO-218", menu + "53", {"Select interface material"}},
      {"table TO-220", menu + "54", {"Select interface material"}},
      {"table DO-4", menu + "55", {"Select interface material"}},
      {"table DO-5", menu + "56", {"Select interface material"}},
      {"other case styles", menu + "57", {"Other Case Styles"}},
  };
  return roads;
}

// The first frame of a screen: what is sent coming from the screen before,
// and a full repaint of it (the first frame of a run, or after a resize).
void BM_FirstFrame(benchmark::State& state, const Road& road) {
  std::size_t sent = 0;
  std::size_t full = 0;
  for (auto _ : state) {
    RecordingTerminal terminal;
    if (!RunRoad(state, terminal, road)) return;
    sent = terminal.BytesAfterKeys(road.keys.size());
    full = terminal.FullRepaintBytes();
  }
  state.counters["sent_bytes"] = static_cast<double>(sent);
  state.counters["full_bytes"] = static_cast<double>(full);
  Record("first frame, " + road.name + ", sent", static_cast<double>(sent), "bytes",
         kFullScreenLimit);
  Record("first frame, " + road.name + ", full repaint", static_cast<double>(full), "bytes",
         kFullScreenLimit);
}

// A key the screen does not offer: nothing may be sent.
void BM_IgnoredKey(benchmark::State& state, const Road& road) {
  std::size_t sent = 0;
  for (auto _ : state) {
    RecordingTerminal terminal;
    if (!RunRoad(state, terminal, road)) return;
    sent = terminal.BytesAfterKeys(road.keys.size());
  }
  state.counters["bytes"] = static_cast<double>(sent);
  Record("ignored key, " + road.name, static_cast<double>(sent), "bytes", 0);
}

const std::vector<Road>& IgnoredKeyRoads() {
  const std::string menu = kToMethodMenu;
  const std::string form_a_done = Keys({menu, "1n", kFormAValues});
  static const std::vector<Road> roads = {
      {"\"3\" at main menu", "  3", {"PROGRAM OPTIONS"}},
      {"\"q\" at explanation prompt", "  1q", {"full explanation"}},
      {"\"7\" at method menu", menu + "7", {"Interface data information"}},
      {"\"q\" at load-first prompt", menu + "1q", {"wish to load first"}},
      {"\"q\" at change prompt", form_a_done + "q", {"change any values"}},
      {"\"q\" at result menu", form_a_done + "nq", {"Save value"}},
      {"\"9\" at case-style menu", menu + "59", {"Select case style:"}},
      {"\"j\" at TO-220 table", menu + "54j", {"Select interface material"}},
      {"\"3\" at compound question", menu + "54c3", {"with Thermal compound"}},
      {"\"q\" at confirmation", menu + "54c2q", {"Is this correct"}},
      {"\"9\" at other case styles", menu + "579", {"Other Case Styles"}},
  };
  return roads;
}

// Every key typed into the value prompts of form A: digits, the point, Enter.
void BM_TypedKeys(benchmark::State& state) {
  const std::string prefix = std::string(kToMethodMenu) + "1n";
  const std::string typed = kFormAValues;
  const Road road{"method A form values", prefix + typed, {"RΘsa value calculated"}};
  std::size_t first_digit = 0;
  std::size_t most_typed = 0;
  double mean_typed = 0;
  std::size_t most_enter = 0;
  for (auto _ : state) {
    RecordingTerminal terminal;
    if (!RunRoad(state, terminal, road)) return;
    first_digit = terminal.BytesAfterKeys(prefix.size() + 1);
    most_typed = 0;
    most_enter = 0;
    std::size_t sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
      const std::size_t bytes = terminal.BytesAfterKeys(prefix.size() + i + 1);
      if (typed[i] == '\r') {
        most_enter = std::max(most_enter, bytes);
      } else {
        most_typed = std::max(most_typed, bytes);
        sum += bytes;
        ++count;
      }
    }
    mean_typed = static_cast<double>(sum) / count;
  }
  state.counters["first_digit_bytes"] = static_cast<double>(first_digit);
  state.counters["max_typed_bytes"] = static_cast<double>(most_typed);
  state.counters["mean_typed_bytes"] = mean_typed;
  state.counters["max_enter_bytes"] = static_cast<double>(most_enter);
  Record("typed digit \"1\" at Tj prompt", static_cast<double>(first_digit), "bytes",
         kTypedKeyLimit);
  Record("typed keys in form A (digits, point), most", static_cast<double>(most_typed), "bytes",
         kTypedKeyLimit);
  Record("typed keys in form A (digits, point), mean", mean_typed, "bytes", kTypedKeyLimit);
  Record("Enter at a form A prompt (echo + next prompt), most", static_cast<double>(most_enter),
         "bytes");
}
BENCHMARK(BM_TypedKeys)->Iterations(20);

// The recorded session: from the start to a saved method A result, back, the
// interface dialog, and out through the main menu.
const Road& SessionRoad() {
  static const Road road{"session",
                         Keys({kToMethodMenu, "1n", kFormAValues, "nSname\rX54C2YXX"}),
                         {"PROGRAM OPTIONS"}};
  return road;
}

void BM_Session(benchmark::State& state) {
  const Road& road = SessionRoad();
  std::size_t total = 0;
  std::size_t frames = 0;
  std::size_t most = 0;
  bool ended = false;
  for (auto _ : state) {
    RecordingTerminal terminal;
    terminal.KeepFrames(true);
    ended = RunFromStart(terminal, road.keys);
    if (!ended || !Shows(terminal, road.shows)) {
      state.SkipWithError("the session does not end at the main menu");
      return;
    }
    total = terminal.total_bytes();
    frames = terminal.frames().size();
    most = 0;
    for (const Frame& frame : terminal.frames()) most = std::max(most, frame.bytes);
    if (!Options().frame_file.empty() && !WriteFrameFile(Options().frame_file, terminal.kept())) {
      state.SkipWithError("cannot write the frame file");
      return;
    }
  }
  state.counters["total_bytes"] = static_cast<double>(total);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["keys"] = static_cast<double>(road.keys.size());
  state.counters["largest_frame"] = static_cast<double>(most);
  Record("session: keys", static_cast<double>(road.keys.size()), "keys");
  Record("session: frames presented", static_cast<double>(frames), "frames");
  Record("session: total bytes (FramePainter)", static_cast<double>(total), "bytes");
  Record("session: largest frame", static_cast<double>(most), "bytes", kFullScreenLimit);
}
BENCHMARK(BM_Session)->Iterations(10);

// The loop of the long pty run, in process: its bytes a key (the start left
// out), to check that the pty run follows the same road: its output a key
// should match.
void BM_LongRunLoop(benchmark::State& state) {
  constexpr int kLoops = 20;
  std::string keys = kLoopStart;
  for (int i = 0; i < kLoops; ++i) keys += kLoop;
  const Road road{"the long-run loop", keys, {"Interface data information"}};
  double per_key = 0;
  for (auto _ : state) {
    RecordingTerminal terminal;
    if (!RunRoad(state, terminal, road)) return;
    std::size_t loop_bytes = 0;
    for (const Frame& frame : terminal.frames())
      if (frame.keys_read > std::string_view(kLoopStart).size()) loop_bytes += frame.bytes;
    per_key = static_cast<double>(loop_bytes) /
              static_cast<double>(keys.size() - std::string_view(kLoopStart).size());
  }
  state.counters["bytes_per_key"] = per_key;
  Record("long-run loop in process, bytes a key", per_key, "bytes");
}
BENCHMARK(BM_LongRunLoop)->Iterations(3);

[[maybe_unused]] const bool kRegistered = [] {
  for (const Road& road : ScreenRoads())
    benchmark::RegisterBenchmark(("BM_FirstFrame/" + road.name).c_str(), BM_FirstFrame, road)
        ->Iterations(10);
  for (const Road& road : IgnoredKeyRoads())
    benchmark::RegisterBenchmark(("BM_IgnoredKey/" + road.name).c_str(), BM_IgnoredKey, road)
        ->Iterations(10);
  return true;
}();

}  // namespace
}  // namespace heatsink::bench
