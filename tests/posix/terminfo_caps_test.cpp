#include "posix/terminfo_caps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "posix/posix_terminal.h"

namespace heatsink {
namespace {

// Read from the system's terminfo database, as the program does.
TEST(TerminfoCapsTest, EraseInTheBackgroundOnlyWhereTheTerminalDoes) {
  struct Case {
    const char* term;
    bool in_tmux, in_screen;
    bool bce, ech;
  };
  const std::vector<Case> cases = {
      {"xterm-256color", false, false, true, true},
      {"linux", false, false, true, true},
      {"screen", false, false, false, false},  // GNU screen by default
      {"screen-256color", false, true, false, false},
      {"tmux-256color", true, false, true, true},  // tmux does, whatever its entry says
      {"screen", true, false, true, true},         // tmux's default TERM
      {"screen", true, true, false, false},        // GNU screen started inside tmux
      {"no-such-terminal-anywhere", false, false, false, false},
      {"", false, false, false, false},
      {nullptr, false, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalCaps caps = ReadTerminalCaps(c.term, c.in_tmux, c.in_screen);
    const std::string name = c.term != nullptr ? c.term : "(unset)";
    EXPECT_EQ(caps.erases_in_background, c.bce) << name << " tmux " << c.in_tmux;
    EXPECT_EQ(caps.erases_characters, c.ech) << name << " tmux " << c.in_tmux;
  }
}

// The line-drawing set, read in tmux too (it draws lines like any other
// terminal); none without a description.
TEST(TerminfoCapsTest, LineDrawingSetComesFromTheDescription) {
  struct Case {
    const char* term;
    bool in_tmux;
    const char* enter;
    const char* exit;
    const char* start;
  };
  const std::vector<Case> cases = {
      {"xterm-256color", false, "\x1b(0", "\x1b(B", ""},
      {"screen", false, "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"tmux-256color", true, "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"no-such-terminal-anywhere", false, "", "", ""},
      {nullptr, true, "", "", ""},
  };
  for (const Case& c : cases) {
    const LineDrawing set = ReadTerminalCaps(c.term, c.in_tmux, false).line_drawing;
    const std::string name = c.term != nullptr ? c.term : "(unset)";
    EXPECT_EQ(set.enter, c.enter) << name;
    EXPECT_EQ(set.exit, c.exit) << name;
    EXPECT_EQ(set.start, c.start) << name;
    // acsc pairs VT100 characters with the terminal's: q draws the line.
    EXPECT_EQ(set.pairs.find('q') != std::string::npos, *c.enter != '\0') << name;
  }
}

// The PC colours by their own values where the terminal has 256 colours or
// direct colour (terminfo, or COLORTERM); the cursor's colour only where
// OSC 12 is known to work.
TEST(TerminfoCapsTest, ColoursAndCursorColourByTheTerminal) {
  struct Case {
    const char* term;
    bool in_tmux, in_screen;
    const char* colorterm;
    ColourMode colours;
    bool cursor_colour;
  };
  const std::vector<Case> cases = {
      {"xterm-256color", false, false, nullptr, ColourMode::kIndexed256, true},
      {"xterm-256color", false, false, "truecolor", ColourMode::kDirect, true},
      {"xterm-256color", false, false, "24bit", ColourMode::kDirect, true},
      {"xterm-256color", false, false, "yes", ColourMode::kIndexed256, true},
      {"xterm", false, false, nullptr, ColourMode::kAnsi16, true},
      {"linux", false, false, nullptr, ColourMode::kAnsi16, false},
      {"screen", false, true, nullptr, ColourMode::kAnsi16, false},
      // GNU screen passes no direct colour on, whatever it inherited.
      {"screen-256color", false, true, "truecolor", ColourMode::kIndexed256, false},
      {"tmux-256color", true, false, nullptr, ColourMode::kIndexed256, false},
      {"tmux-256color", true, false, "truecolor", ColourMode::kDirect, false},
      {"xterm-256color", true, false, nullptr, ColourMode::kIndexed256, false},
      {"no-such-terminal-anywhere", false, false, nullptr, ColourMode::kAnsi16, false},
  };
  for (const Case& c : cases) {
    const TerminalCaps caps = ReadTerminalCaps(c.term, c.in_tmux, c.in_screen, c.colorterm);
    EXPECT_EQ(caps.colours, c.colours) << c.term << " " << (c.colorterm ? c.colorterm : "");
    EXPECT_EQ(caps.sets_cursor_colour, c.cursor_colour) << c.term << " tmux " << c.in_tmux;
  }
}

// Sets an environment variable for a scope (null: unset), then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// What the POSIX back end sends for its first frame on an 80x25 pty.
std::string FirstFrameBytes() {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(grantpt(master), 0);
  EXPECT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  EXPECT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
  PosixTerminal::Opened opened = PosixTerminal::OpenOn(slave, slave);
  EXPECT_NE(opened.terminal, nullptr) << opened.error;
  if (!opened.terminal) return {};
  std::unique_ptr<PosixTerminal> terminal = std::move(opened.terminal);
  Screen screen;
  screen.Clear({0, 7, false});
  // Near the last cell, so the bytes are read until the whole frame is in.
  screen.MoveTo(Screen::kRows, 60);
  screen.PutText("Grey screen", {0, 7, false});
  terminal->Present(screen, CursorShape::Hidden);
  std::string out;
  pollfd in{master, POLLIN, 0};
  while (out.find("Grey screen") == std::string::npos && poll(&in, 1, 1000) == 1) {
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  terminal.reset();
  close(slave);
  close(master);
  return out;
}

// The back end paints with what terminfo says of TERM: in GNU screen (no
// bce) every grey blank is written; where the terminal erases in the
// background, one erase does.
TEST(TerminfoCapsTest, TheBackEndPaintsForTheTerminalItRunsIn) {
  const ScopedEnv no_tmux("TMUX", nullptr);
  const ScopedEnv no_screen("STY", nullptr);
  const ScopedEnv no_colorterm("COLORTERM", nullptr);
  {
    const ScopedEnv term("TERM", "screen");
    const std::string bytes = FirstFrameBytes();
    EXPECT_EQ(bytes.find("\x1b[J"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(bytes.find("X"), std::string::npos);
    EXPECT_GT(bytes.size(), 2000u);
  }
  {
    const ScopedEnv term("TERM", "xterm-256color");
    const std::string bytes = FirstFrameBytes();
    // In the PC's own black and grey: the nearest 256-colour entries.
    EXPECT_NE(bytes.find("\x1b[H\x1b[0;38;5;16;48;5;248m\x1b[J"), std::string::npos) << bytes;
    EXPECT_LT(bytes.size(), 100u);
  }
}

}  // namespace
}  // namespace heatsink
