// Bytes sent to the terminal: a typed digit, keys a screen ignores, the first
// frame of every screen, and one recorded session (whose frames are written
// out for the ncurses replay to paint the same sequence); and the screens of
// the fixtures in a random order, every one painted over the one before, for
// the replay too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_options.h"
#include "console/cp437.h"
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

constexpr const char* kFormCValues = "54\r25\r100\r";

// The recorded session: from the start to a saved method A result, back; a
// method C result cleared (C) and its form started again with zeros (R),
// filled and left; the interface dialog, and out through the main menu.
const Road& SessionRoad() {
  static const Road road{"session",
                         Keys({kToMethodMenu, "1n", kFormAValues, "nSname\rX", "3n", kFormCValues,
                               "nCR", kFormCValues, "nX", "54C2YXX"}),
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

// The screens of the fixtures (tests/fixtures), read from their text and
// attribute dumps. The dumps of text alone are reached by a road, whose
// screen must match the dump and gives the colours.
struct FixtureScreen {
  std::string fixture;
  std::string keys;  // for a dump of text alone
};

const std::vector<FixtureScreen>& FixtureScreens() {
  const std::string menu = kToMethodMenu;
  static const std::vector<FixtureScreen> screens = {
      {"shell_maker_screen.txt", ""},
      {"shell_purpose_screen.txt", ""},
      {"shell_main_menu.txt", ""},
      {"shell_explanation_prompt.txt", ""},
      {"shell_tutorial_page1.txt", ""},
      {"shell_tutorial_page2.txt", ""},
      {"shell_tutorial_page3.txt", ""},
      {"shell_equation_summary.txt", ""},
      {"shell_method_menu.txt", ""},
      {"interface_case_style_menu.txt", ""},
      {"interface_table_to3.txt", ""},
      {"interface_table_to220.txt", ""},
      {"interface_other_case_styles.txt", ""},
      {"selector_title.txt", ""},
      {"selector_form.txt", ""},
      {"selector_list.txt", ""},
      {"selector_candidate.txt", ""},
      {"calc_form_c_first_pass.txt", Keys({menu, "3n", kFormCValues})},
      {"calc_result_menu_a.txt", Keys({menu, "1n", kFormAValues, "n"})},
  };
  return screens;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// A screen from its text dump (UTF-8, 25 lines) and attribute dump ("first-last
// fg/bg" runs, "*" for blink); nothing when either does not read as one.
std::optional<Screen> ScreenFromDumps(const std::string& text, const std::string& attrs) {
  std::map<std::string, std::uint8_t, std::less<>> codes;
  for (int code = 255; code >= 0; --code)
    codes[std::string(kCp437Utf8[static_cast<std::size_t>(code)])] =
        static_cast<std::uint8_t>(code);
  codes[" "] = ' ';
  Screen screen;
  std::istringstream text_lines(text);
  std::istringstream attr_lines(attrs);
  std::string line;
  std::string runs;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (!std::getline(text_lines, line) || !std::getline(attr_lines, runs)) return std::nullopt;
    std::istringstream run_list(runs);
    std::string run;
    while (std::getline(run_list, run, ',')) {
      int first = 0, last = 0, fg = 0, bg = 0;
      if (std::sscanf(run.c_str(), " %d-%d %d/%d", &first, &last, &fg, &bg) != 4)
        return std::nullopt;
      const Attr attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg),
                      run.find('*') != std::string::npos};
      for (int col = first; col <= last && col <= Screen::kCols; ++col)
        screen.Set(row, col, Cell{' ', attr});
    }
    std::size_t at = 0;
    for (int col = 1; col <= Screen::kCols; ++col) {
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(line[std::min(at, line.size() - 1)]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      const auto code = codes.find(std::string_view(line).substr(at, length));
      if (at >= line.size() || code == codes.end()) return std::nullopt;
      Cell cell = screen.At(row, col);
      cell.ch = code->second;
      screen.Set(row, col, cell);
      at += length;
    }
  }
  return screen;
}

// The fixtures' screens, or the reason one could not be had.
std::vector<Screen> LoadFixtureScreens(std::string* error) {
  std::vector<Screen> screens;
  const std::string dir = HEATSINK_FIXTURES;
  for (const FixtureScreen& fixture : FixtureScreens()) {
    const std::string dump = ReadText(dir + "/" + fixture.fixture);
    // 25 rows of text, then the attributes: after a separating line, or in
    // a file of their own.
    std::size_t text_end = 0;
    for (int row = 0; row < Screen::kRows && text_end != std::string::npos; ++row)
      text_end = dump.find('\n', text_end) + 1;
    const std::string text = dump.substr(0, text_end);
    if (dump.empty() || text_end == 0) {
      *error = "cannot read " + fixture.fixture;
      return {};
    }
    if (!fixture.keys.empty()) {
      RecordingTerminal terminal;
      RunFromStart(terminal, fixture.keys);
      if (!terminal.last() || terminal.last()->screen.DumpText() != text) {
        *error = "the road to " + fixture.fixture + " does not show it";
        return {};
      }
      screens.push_back(terminal.last()->screen);
      continue;
    }
    std::string attrs;
    if (const std::size_t separator = dump.find('\n', text_end); separator != std::string::npos) {
      attrs = dump.substr(separator + 1);
    } else {
      attrs = ReadText(dir + "/" + fixture.fixture.substr(0, fixture.fixture.size() - 4) +
                       "_attrs.txt");
    }
    const std::optional<Screen> screen = ScreenFromDumps(text, attrs);
    if (!screen || screen->DumpText() != text) {
      *error = "cannot read the screen of " + fixture.fixture;
      return {};
    }
    screens.push_back(*screen);
  }
  return screens;
}

// Every screen of the fixtures painted over another, in a random order (the
// same every run): the frames go to screen_pairs.txt beside the session's
// frame file, for the replay; here the bytes of each pair.
void BM_FixturePairs(benchmark::State& state) {
  constexpr int kPairs = 3000;
  std::size_t total = 0;
  std::size_t most = 0;
  for (auto _ : state) {
    std::string error;
    const std::vector<Screen> screens = LoadFixtureScreens(&error);
    if (screens.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::mt19937 random(437);
    std::uniform_int_distribution<std::size_t> pick(0, screens.size() - 1);
    std::vector<KeptFrame> frames;
    std::size_t last = screens.size();
    while (frames.size() < kPairs + 1) {
      const std::size_t next = pick(random);
      if (next == last) continue;  // a pair is of two different screens
      frames.push_back(KeptFrame{screens[next], CursorShape::Hidden});
      last = next;
    }
    FramePainter painter(CursorDialect::kDecscusr, XtermCaps());
    painter.SetWindowSize(Screen::kCols, Screen::kRows);
    total = 0;
    most = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::size_t bytes = painter.Paint(frames[i].screen, frames[i].cursor).size();
      if (i == 0) continue;  // the first frame is no pair
      total += bytes;
      most = std::max(most, bytes);
    }
    if (!Options().frame_file.empty()) {
      const std::string path =
          (std::filesystem::path(Options().frame_file).parent_path() / "screen_pairs.txt").string();
      if (!WriteFrameFile(path, frames)) {
        state.SkipWithError("cannot write the pairs' frame file");
        return;
      }
    }
  }
  state.counters["pairs"] = kPairs;
  state.counters["mean_bytes"] = static_cast<double>(total) / kPairs;
  Record("fixture screens painted over one another: pairs", kPairs, "pairs");
  Record("fixture screen pairs: mean bytes", static_cast<double>(total) / kPairs, "bytes");
  Record("fixture screen pairs: largest", static_cast<double>(most), "bytes", kFullScreenLimit);
}
BENCHMARK(BM_FixturePairs)->Iterations(1);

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
