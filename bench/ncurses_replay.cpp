// Paints the frames of a recorded session twice, with FramePainter and with
// ncurses (newterm on a counted file, 80x25), and prints the bytes each
// wrote, frame by frame and in total.
#define _XOPEN_SOURCE_EXTENDED 1
#include <ncursesw/curses.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "terminal/frame_painter.h"
#include "frame_file.h"

namespace {

using heatsink::Attr;
using heatsink::Cell;
using heatsink::CursorShape;
using heatsink::Screen;
using heatsink::bench::KeptFrame;

// PC colours are blue-green-red, curses colours red-green-blue.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

short PairOf(Attr attr) { return static_cast<short>(1 + attr.fg * 8 + attr.bg); }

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ncurses_replay FRAMES [TERM]\n");
    return 2;
  }
  const std::string term = argc == 3 ? argv[2] : "xterm-256color";
  std::string error;
  const std::vector<KeptFrame> frames = heatsink::bench::ReadFrameFile(argv[1], &error);
  if (frames.empty()) {
    std::fprintf(stderr, "ncurses_replay: %s\n", error.empty() ? "no frames" : error.c_str());
    return 1;
  }

  // HEATSINK_PAINT_DUMP=file keeps our bytes, frame by frame ("<length>\n<bytes>"),
  // for check_paint.py to play on a model terminal.
  std::vector<std::size_t> ours;
  heatsink::FramePainter painter;
  const char* paint_dump = std::getenv("HEATSINK_PAINT_DUMP");
  FILE* our_dump = paint_dump != nullptr ? std::fopen(paint_dump, "wb") : nullptr;
  for (const KeptFrame& frame : frames) {
    const std::string bytes = painter.Paint(frame.screen, frame.cursor);
    ours.push_back(bytes.size());
    if (our_dump != nullptr) {
      std::fprintf(our_dump, "%zu\n", bytes.size());
      std::fwrite(bytes.data(), 1, bytes.size(), our_dump);
    }
  }
  if (our_dump != nullptr) std::fclose(our_dump);

  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "ncurses_replay: no C.UTF-8 locale\n");
    return 1;
  }
  // The size comes from here: the output is a file, not a window.
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) {
    std::perror("ncurses_replay");
    return 1;
  }
  SCREEN* screen = newterm(term.c_str(), out, in);
  if (screen == nullptr) {
    std::fprintf(stderr, "ncurses_replay: no terminal description for %s\n", term.c_str());
    return 1;
  }
  set_term(screen);
  typeahead(-1);
  start_color();
  if (LINES != 25 || COLS != 80 || COLORS < 16 || COLOR_PAIRS < 129) {
    endwin();
    std::fprintf(stderr,
                 "ncurses_replay: %s gives %dx%d, %d colours, %d pairs; need 80x25, 16, 129\n",
                 term.c_str(), COLS, LINES, COLORS, COLOR_PAIRS);
    return 1;
  }
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      init_pair(PairOf(Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg), false}),
                static_cast<short>(fg < 8 ? kCursesColour[static_cast<std::size_t>(fg)]
                                          : 8 + kCursesColour[static_cast<std::size_t>(fg - 8)]),
                kCursesColour[static_cast<std::size_t>(bg)]);
  const long start_up = FileSize(out);

  std::vector<long> theirs;
  long before = start_up;
  for (const KeptFrame& frame : frames) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell& cell = frame.screen.At(row, col);
        const wchar_t text[2] = {GlyphOf(cell.ch), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, cell.attr.blink ? A_BLINK : A_NORMAL, PairOf(cell.attr), nullptr);
        // The bottom-right cell is stored even though the cursor cannot wrap.
        mvadd_wch(row - 1, col - 1, &cc);
      }
    }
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
    const long now = FileSize(out);
    theirs.push_back(now - before);
    before = now;
  }
  endwin();
  const long end_bytes = FileSize(out) - before;
  delscreen(screen);
  // For a look at what ncurses sent: HEATSINK_NCURSES_DUMP=path keeps its bytes.
  if (const char* dump = std::getenv("HEATSINK_NCURSES_DUMP"); dump != nullptr) {
    if (FILE* copy = std::fopen(dump, "wb"); copy != nullptr) {
      std::rewind(out);
      char block[4096];
      std::size_t n = 0;
      while ((n = std::fread(block, 1, sizeof block, out)) > 0) std::fwrite(block, 1, n, copy);
      std::fclose(copy);
    }
  }

  std::size_t our_total = 0;
  long their_total = start_up;
  std::printf("%5s %10s %10s\n", "frame", "ours", "ncurses");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::printf("%5zu %10zu %10ld\n", i + 1, ours[i], theirs[i]);
    our_total += ours[i];
    their_total += theirs[i];
  }
  std::printf("TERM=%s, %zu frames\n", term.c_str(), frames.size());
  std::printf("ncurses start-up (newterm, colours) before the first frame: %ld bytes\n", start_up);
  std::printf("ncurses endwin (not counted): %ld bytes\n", end_bytes);
  std::printf("session bytes, FramePainter: %zu\n", our_total);
  std::printf("session bytes, ncurses:      %ld\n", their_total);
  std::printf(
      "ratio ours / ncurses: %.3f (target at most 1.0: %s)\n",
      static_cast<double>(our_total) / static_cast<double>(their_total),
      static_cast<double>(our_total) <= static_cast<double>(their_total) ? "met" : "MISSED");
  return 0;
}
