#include "posix/terminfo_caps.h"

#include <term.h>

#include <cstdlib>
#include <string>
#include <string_view>

// libtinfo's; declared in curses.h, which brings macros this file does not want.
extern "C" int use_extended_names(bool enable);

namespace heatsink {
namespace {

// A string capability's value; empty where the description has none.
std::string StringOf(const char* name) {
  // tigetstr takes a char*, though it does not change the name.
  char capname[8] = {};
  for (int i = 0; i < 7 && name[i] != '\0'; ++i) capname[i] = name[i];
  const char* value = tigetstr(capname);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

bool HasString(const char* name) { return !StringOf(name).empty(); }

bool HasFlag(const char* name) {
  char capname[8] = {};
  for (int i = 0; i < 7 && name[i] != '\0'; ++i) capname[i] = name[i];
  return tigetflag(capname) > 0;
}

}  // namespace

TerminalCaps ReadTerminalCaps(const char* term, bool in_tmux, bool in_screen,
                              const char* colorterm) {
  TerminalCaps caps;
  if (term != nullptr && *term != '\0') {
    // bce and ech are standard capabilities: the entry's extended ones
    // (a third of xterm-256color's) need not be read at all.
    use_extended_names(false);
    int status = 0;
    // With a status pointer setupterm reports a missing description instead
    // of ending the program; -1 as the descriptor: the size is not wanted.
    if (setupterm(term, -1, &status) == 0 && status == 1) {
      caps.erases_in_background = HasFlag("bce");
      caps.erases_characters = HasString("ech");
      // A line-drawing set is used only when it can be entered and left.
      if (LineDrawing set{StringOf("acsc"), StringOf("smacs"), StringOf("rmacs"),
                          StringOf("enacs")};
          !set.pairs.empty() && !set.enter.empty() && !set.exit.empty())
        caps.line_drawing = set;
      // 256 colours or more: the PC colours by their own values.
      char colors[] = "colors";
      const int count = tigetnum(colors);
      if (count >= 0x1000000) {
        caps.colours = ColourMode::kDirect;
      } else if (count >= 256) {
        caps.colours = ColourMode::kIndexed256;
      }
      del_curterm(cur_term);
      cur_term = nullptr;
    }
  }
  // tmux erases in the current background though its entries do not say so,
  // and it erases characters. Inside GNU screen the TMUX variable may only
  // be inherited from a tmux outside it, so there the description alone
  // decides.
  if (in_tmux && !in_screen) {
    caps.erases_in_background = true;
    caps.erases_characters = true;
  }
  // COLORTERM says a terminal takes direct colour; inside GNU screen it may
  // only be inherited from the terminal outside, and screen passes none on.
  const std::string_view direct = colorterm != nullptr ? colorterm : "";
  if (!in_screen && (direct == "truecolor" || direct == "24bit"))
    caps.colours = ColourMode::kDirect;
  // OSC 12 sets the cursor's colour in xterm and the terminals that take
  // its name; tmux and GNU screen in between may not pass it on.
  caps.sets_cursor_colour =
      term != nullptr && std::string_view(term).rfind("xterm", 0) == 0 && !in_tmux && !in_screen;
  return caps;
}

TerminalCaps ReadTerminalCapsFromEnvironment() {
  return ReadTerminalCaps(std::getenv("TERM"), std::getenv("TMUX") != nullptr,
                          std::getenv("STY") != nullptr, std::getenv("COLORTERM"));
}

}  // namespace heatsink
