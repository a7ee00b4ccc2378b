#include "posix/terminfo_caps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace heatsink
