// Paints the frames of a recorded session with FramePainter and with ncurses
// (newterm on a counted file, 80x25, the same TERM) and compares the bytes
// frame by frame and in total, with the targets beside the figures.
//
// A fair comparison: ncurses is handed the same visible pictures, each
// blank cell with a foreground and blink that cost it nothing (nothing of
// them shows), and its best settings: it runs with and without
// use_default_colors and with two ways of choosing the blank cells'
// foregrounds (from the cell before, or after); the variant with the fewest bytes in total is
// counted. Its start-up (modes, the first clear) is left out.
//
// With --pairs the frames are screens painted over one another, each frame
// a pair with the one before: only the pairs are counted (not the first
// frame), and only the summary and the pairs that miss are printed.
#define _XOPEN_SOURCE_EXTENDED 1
#include <ncursesw/curses.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "frame_file.h"
#include "posix/terminfo_caps.h"
#include "terminal/frame_painter.h"
#include "terminal/pc_palette.h"

namespace {

using heatsink::Attr;
using heatsink::Cell;
using heatsink::CursorShape;
using heatsink::Screen;
using heatsink::bench::KeptFrame;

// A frame that changes at least this many visible cells is a new screen, not
// a prompt or an echo.
constexpr int kWholeScreenCells = 400;
constexpr double kWholeScreenTarget = 1.0;
constexpr double kSessionTarget = 0.85;

// PC colours are blue-green-red, curses colours red-green-blue.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

bool LooksSame(const Cell& a, const Cell& b) {
  if (IsBlank(a.ch) || IsBlank(b.ch))
    return IsBlank(a.ch) && IsBlank(b.ch) && a.attr.bg == b.attr.bg;
  return a == b;
}

wchar_t GlyphOf(std::uint8_t code) {
  const std::string_view utf8 = heatsink::kCp437Utf8[code];
  std::mbstate_t state{};
  wchar_t wc = L' ';
  if (std::mbrtowc(&wc, utf8.data(), utf8.size(), &state) > utf8.size()) return L'?';
  return wc;
}

long FileSize(FILE* file) {
  std::fflush(file);
  struct stat info {};
  return ::fstat(fileno(file), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

int VisibleChanges(const Screen& before, const Screen& after) {
  int changed = 0;
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int col = 1; col <= Screen::kCols; ++col)
      changed += !LooksSame(before.At(row, col), after.At(row, col));
  return changed;
}

// The same visible pictures with every blank a space whose foreground and
// blink are those of the cell before it in painting order (or, with
// `from_after`, the cell after it), so that blank runs are uniform and
// nothing invisible differs.
std::vector<Screen> Normalised(const std::vector<KeptFrame>& frames, bool from_after) {
  std::vector<Screen> out;
  for (const KeptFrame& frame : frames) {
    Screen screen = frame.screen;
    Attr carried{7, 0, false};
    for (int k = 0; k < Screen::kRows * Screen::kCols; ++k) {
      const int i = from_after ? Screen::kRows * Screen::kCols - 1 - k : k;
      const int row = i / Screen::kCols + 1;
      const int col = i % Screen::kCols + 1;
      Cell cell = screen.At(row, col);
      if (IsBlank(cell.ch)) {
        cell = Cell{' ', Attr{carried.fg, cell.attr.bg, carried.blink}};
        screen.Set(row, col, cell);
      }
      carried = cell.attr;
    }
    out.push_back(screen);
  }
  return out;
}

struct Variant {
  std::string name;
  bool default_colours = false;
  bool from_after = false;
  long start_up = 0;        // modes and the first clear: not counted
  std::vector<long> bytes;  // per frame
  long total = 0;
  std::string stream;  // the frames' bytes, "<length>\n<bytes>" each
  bool ok = false;
};

std::string ReadAll(FILE* file, long from, long to) {
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  std::fseek(file, from, SEEK_SET);
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
  bytes.resize(n);
  std::fseek(file, 0, SEEK_END);
  return bytes;
}

// Paints the frames with ncurses into v; `first_us`, when given, gets the
// time from nothing (newterm) to the first frame's bytes.
void RunNcurses(const std::vector<KeptFrame>& frames, const std::string& term,
                heatsink::ColourMode colours, Variant& v, double* first_us = nullptr) {
  const std::vector<Screen> screens = Normalised(frames, v.from_after);
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return;
  const auto begin = std::chrono::steady_clock::now();
  SCREEN* screen = newterm(term.c_str(), out, in);
  if (screen == nullptr) {
    std::fprintf(stderr, "ncurses_replay: no terminal description for %s\n", term.c_str());
    return;
  }
  set_term(screen);
  typeahead(-1);
  start_color();
  if (v.default_colours) use_default_colors();
  const bool sixteen = COLORS >= 16;
  if (LINES != 25 || COLS != 80 || COLORS < 8) {
    endwin();
    std::fprintf(stderr, "ncurses_replay: %s gives %dx%d, %d colours; need 80x25, 8\n",
                 term.c_str(), COLS, LINES, COLORS);
    return;
  }
  // Pairs as the frames need them; with 8 colours bright is bold.
  std::map<std::pair<int, int>, int> pairs;
  auto pair_of = [&](Attr attr) -> int {
    const int fg = sixteen ? attr.fg : attr.fg % 8;
    if (colours == heatsink::ColourMode::kIndexed256 && COLORS < 256) return -1;
    if (colours == heatsink::ColourMode::kDirect && COLORS < 0x1000000) return -1;
    const auto key = std::make_pair(fg, int{attr.bg});
    if (auto it = pairs.find(key); it != pairs.end()) return it->second;
    const int pair = static_cast<int>(pairs.size()) + 1;
    if (pair >= COLOR_PAIRS) return -1;
    // The same colours as ours: where we give the PC's own values, so does
    // ncurses, as the nearest 256-colour entries or as direct colour (a
    // colour number is then its RGB value).
    auto colour_of = [&](int pc, bool foreground) {
      switch (colours) {
        case heatsink::ColourMode::kIndexed256: return heatsink::NearestXterm256(pc);
        case heatsink::ColourMode::kDirect: {
          const heatsink::Rgb& rgb = heatsink::kPcPalette[static_cast<std::size_t>(pc)];
          return rgb.r << 16 | rgb.g << 8 | rgb.b;
        }
        case heatsink::ColourMode::kAnsi16: break;
      }
      if (!foreground) return int{kCursesColour[static_cast<std::size_t>(pc)]};
      return pc < 8 ? int{kCursesColour[static_cast<std::size_t>(pc)]}
                    : 8 + kCursesColour[static_cast<std::size_t>(pc - 8)];
    };
    init_extended_pair(pair, colour_of(fg, true), colour_of(attr.bg, false));
    pairs[key] = pair;
    return pair;
  };
  // Modes and the first clear, before any frame: not counted.
  curs_set(0);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  long before = FileSize(out);
  v.start_up = before;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Screen& picture = screens[i];
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell& cell = picture.At(row, col);
        const wchar_t text[2] = {GlyphOf(cell.ch), L'\0'};
        attr_t attrs = cell.attr.blink ? A_BLINK : A_NORMAL;
        if (!sixteen && cell.attr.fg >= 8) attrs |= A_BOLD;
        int pair = pair_of(cell.attr);
        if (pair < 0) {
          endwin();
          std::fprintf(stderr, "ncurses_replay: %s has too few colour pairs\n", term.c_str());
          return;
        }
        cchar_t cc;
        setcchar(&cc, text, attrs, 0, &pair);  // the pair by number, beyond a short
        // The bottom-right cell is stored even though the cursor cannot wrap.
        mvadd_wch(row - 1, col - 1, &cc);
      }
    }
    const KeptFrame& frame = frames[i];
    if (frame.cursor == CursorShape::Hidden) {
      curs_set(0);
      leaveok(stdscr, TRUE);
    } else {
      leaveok(stdscr, FALSE);
      curs_set(frame.cursor == CursorShape::Underline ? 1 : 2);
      move(frame.screen.Row() - 1, std::min(frame.screen.Col(), Screen::kCols) - 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(out);
    if (first_us != nullptr && i == 0)
      *first_us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
              .count();
    const long now = FileSize(out);
    v.bytes.push_back(now - before);
    v.total += now - before;
    const std::string bytes = ReadAll(out, before, now);
    v.stream += std::to_string(bytes.size()) + "\n" + bytes;
    before = now;
  }
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  v.ok = true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

// The pairs' figures, each with its target; returns how many were missed.
int PrintPairs(const std::string& term, const std::vector<std::size_t>& ours, const Variant& best) {
  int missed = 0;
  double worst = 0;
  long our_total = 0;
  long their_total = 0;
  for (std::size_t i = 1; i < ours.size(); ++i) {
    const long theirs = best.bytes[i];
    const long mine = static_cast<long>(ours[i]);
    our_total += mine;
    their_total += theirs;
    const double ratio = theirs > 0 ? static_cast<double>(mine) / static_cast<double>(theirs)
                                    : (mine == 0 ? 1.0 : 99.0);
    worst = std::max(worst, ratio);
    if (ratio > kWholeScreenTarget) {
      if (++missed <= 10)
        std::printf("  pair %zu: ours %ld, ncurses %ld, ratio %.3f (target <= %.2f: MISSED)\n", i,
                    mine, theirs, ratio, kWholeScreenTarget);
    }
  }
  const std::size_t pairs = ours.size() - 1;
  std::printf("TERM=%s: %zu pairs, bytes FramePainter %ld, ncurses %ld (ratio %.3f)\n",
              term.c_str(), pairs, our_total, their_total,
              static_cast<double>(our_total) / static_cast<double>(their_total));
  std::printf("TERM=%s: pairs above ncurses's bytes %d of %zu (target 0: %s)\n", term.c_str(),
              missed, pairs, missed == 0 ? "met" : "MISSED");
  std::printf("TERM=%s: worst pair ratio ours / ncurses %.3f (target <= %.2f: %s)\n", term.c_str(),
              worst, kWholeScreenTarget, worst <= kWholeScreenTarget ? "met" : "MISSED");
  return (missed > 0) + (worst > kWholeScreenTarget);
}

int main(int argc, char** argv) {
  const bool pairs = argc > 1 && std::string(argv[1]) == "--pairs";
  if (pairs) {
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: ncurses_replay [--pairs] FRAMES TERM [DUMP-PREFIX]\n");
    return 2;
  }
  const std::string term = argv[2];
  std::string error;
  const std::vector<KeptFrame> frames = heatsink::bench::ReadFrameFile(argv[1], &error);
  if (frames.empty()) {
    std::fprintf(stderr, "ncurses_replay: %s\n", error.empty() ? "no frames" : error.c_str());
    return 1;
  }

  // Ours, as the POSIX back end paints on this TERM in an 80x25 window.
  const heatsink::TerminalCaps caps = heatsink::ReadTerminalCaps(term.c_str(), false, false);
  heatsink::FramePainter painter(heatsink::CursorDialect::kDecscusr, caps);
  painter.SetWindowSize(Screen::kCols, Screen::kRows);
  std::vector<std::size_t> ours;
  std::string our_stream;
  std::size_t our_total = 0;
  for (const KeptFrame& frame : frames) {
    const std::string bytes = painter.Paint(frame.screen, frame.cursor);
    ours.push_back(bytes.size());
    our_total += bytes.size();
    our_stream += std::to_string(bytes.size()) + "\n" + bytes;
  }

  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "ncurses_replay: no C.UTF-8 locale\n");
    return 1;
  }
  // The size comes from here: the output is a file, not a window.
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  std::vector<Variant> variants = {
      {"plain colours, blanks take the colour before", false, false, 0, {}, 0, {}, false},
      {"plain colours, blanks take the colour after", false, true, 0, {}, 0, {}, false},
      {"use_default_colors, blanks take the colour before", true, false, 0, {}, 0, {}, false},
      {"use_default_colors, blanks take the colour after", true, true, 0, {}, 0, {}, false},
  };
  const Variant* best = nullptr;
  for (Variant& v : variants) {
    RunNcurses(frames, term, caps.colours, v);
    if (v.ok && (best == nullptr || v.total < best->total)) best = &v;
  }
  if (best == nullptr) return 1;

  if (argc == 4) {
    const std::string prefix = argv[3];
    if (!WriteFile(prefix + "-ours", our_stream) || !WriteFile(prefix + "-ncurses", best->stream)) {
      std::fprintf(stderr, "ncurses_replay: cannot write %s-*\n", prefix.c_str());
      return 1;
    }
  }
  if (pairs) {
    std::printf("TERM=%s (bce %s, ech %s), ncurses counted: %s\n", term.c_str(),
                caps.erases_in_background ? "yes" : "no", caps.erases_characters ? "yes" : "no",
                best->name.c_str());
    std::printf("TERM=%s: %d target(s) missed\n", term.c_str(), PrintPairs(term, ours, *best));
    return 0;
  }

  // The first screen from nothing, as in a fresh start: ours reads the
  // terminal's description and paints; ncurses makes its screen (reading the
  // description too), its colours, and paints, with the settings counted.
  constexpr int kStarts = 200;
  std::vector<double> our_starts;
  std::vector<double> their_starts;
  const std::vector<KeptFrame> first(frames.begin(), frames.begin() + 1);
  FILE* sink = std::fopen("/dev/null", "w");
  for (int i = 0; i < kStarts && sink != nullptr; ++i) {
    const auto begin = std::chrono::steady_clock::now();
    heatsink::FramePainter fresh(heatsink::CursorDialect::kDecscusr,
                                 heatsink::ReadTerminalCaps(term.c_str(), false, false));
    fresh.SetWindowSize(Screen::kCols, Screen::kRows);
    const std::string bytes = fresh.Paint(first[0].screen, first[0].cursor);
    std::fwrite(bytes.data(), 1, bytes.size(), sink);
    std::fflush(sink);
    our_starts.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
            .count());
    Variant trial{best->name, best->default_colours, best->from_after, 0, {}, 0, {}, false};
    double us = 0;
    RunNcurses(first, term, caps.colours, trial, &us);
    their_starts.push_back(us);
  }
  if (sink != nullptr) std::fclose(sink);
  std::sort(our_starts.begin(), our_starts.end());
  std::sort(their_starts.begin(), their_starts.end());

  std::printf("TERM=%s (bce %s, ech %s, %s), %zu frames, 80x25\n", term.c_str(),
              caps.erases_in_background ? "yes" : "no", caps.erases_characters ? "yes" : "no",
              caps.colours == heatsink::ColourMode::kDirect ? "the PC colours as direct colour"
              : caps.colours == heatsink::ColourMode::kIndexed256
                  ? "the PC colours as 256-colour entries"
                  : "ANSI colours",
              frames.size());
  for (const Variant& v : variants)
    std::printf("  ncurses, %-52s %6ld bytes%s\n", v.name.c_str(), v.total,
                &v == best ? "  (counted)" : "");
  std::printf("  ncurses's start-up (modes, first clear; not counted): %ld bytes\n",
              best->start_up);
  std::printf("%5s %11s %7s %8s %6s  %s\n", "frame", "changed", "ours", "ncurses", "ratio",
              "target");
  int missed = 0;
  int whole = 0;
  double worst = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int changed = i == 0 ? Screen::kRows * Screen::kCols
                               : VisibleChanges(frames[i - 1].screen, frames[i].screen);
    const long theirs = best->bytes[i];
    const double ratio = theirs > 0 ? static_cast<double>(ours[i]) / static_cast<double>(theirs)
                                    : (ours[i] == 0 ? 1.0 : 99.0);
    // Every frame that sends anything is held to the new screens' target.
    std::string verdict;
    if (changed >= kWholeScreenCells) ++whole;
    if (ours[i] > 0 || theirs > 0) {
      worst = std::max(worst, ratio);
      const bool met = ratio <= kWholeScreenTarget;
      missed += !met;
      verdict = met ? "<= 1.0: met" : "<= 1.0: MISSED";
    }
    std::printf("%5zu %7d %-3s %7zu %8ld %6.3f  %s\n", i + 1, changed,
                changed >= kWholeScreenCells ? "new" : "", ours[i], theirs, ratio, verdict.c_str());
  }
  const double session = static_cast<double>(our_total) / static_cast<double>(best->total);
  const bool session_met = session <= kSessionTarget;
  missed += !session_met;
  std::printf("TERM=%s: session bytes, FramePainter %zu, ncurses %ld\n", term.c_str(), our_total,
              best->total);
  std::printf(
      "TERM=%s: worst frame ratio ours / ncurses %.3f, %d new screens among the frames "
      "(target <= %.2f: %s)\n",
      term.c_str(), worst, whole, kWholeScreenTarget,
      worst <= kWholeScreenTarget ? "met" : "MISSED");
  std::printf("TERM=%s: session ratio ours / ncurses %.3f (target <= %.2f: %s)\n", term.c_str(),
              session, kSessionTarget, session_met ? "met" : "MISSED");
  if (!our_starts.empty()) {
    const double ours_median = our_starts[our_starts.size() / 2];
    const double theirs_median = their_starts[their_starts.size() / 2];
    std::printf(
        "TERM=%s: first screen from nothing, median of %zu: FramePainter %.1f us (terminfo read "
        "and paint), ncurses %.1f us (newterm, colours, paint): ratio %.2f\n",
        term.c_str(), our_starts.size(), ours_median, theirs_median, ours_median / theirs_median);
  }
  std::printf("TERM=%s: %d target(s) missed\n", term.c_str(), missed);
  return 0;
}
