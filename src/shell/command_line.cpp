/*
 * Answers the two requests that need no screen, before main opens the terminal. Both texts are
 * joined from string literals when the program is built, and AnswerCommandLine picks one, writes
 * it and flushes it, so its status reflects whether the stream took the text. An empty result
 * tells main to go on and start the screens.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstring>

#include "flow/program_notices.h"

#ifndef HEATSINK_VERSION
#error "HEATSINK_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace heatsink {

// The view points into a literal and stays valid for the whole run. The options described here are
// matched separately in AnswerCommandLine, so a new option needs a change in both places.
std::string_view UsageText() {
  return "Usage: heatsink [OPTION]...\n"
         "Find how good a heat sink must be for a semiconductor device: a full-screen\n"
         "engineering aid on an 80x25 colour screen, in a terminal at least that size.\n"
         "\n"
         "  -h, --help     display this help and exit\n"
         "  -V, --version  output version information and exit\n"
         "\n"
         "Either is taken only alone; any other arguments start the program as usual.\n"
         "\n"
         "Keys: menus take single keys, in either case. Values are typed after \"? \";\n"
         "Enter keeps the value shown between < and >. X goes back, and ends the\n"
         "program at the main menu. Ctrl+C while a value is typed ends it (*Break*).\n"
         "Files: a result menu's S writes NAME.USR in the current directory, L reads it.\n"
         "Option 2 of the main menu starts ./selector (else the one installed with this\n"
         "program) in this program's place, with the same arguments and environment.\n"
         "Environment: TERM (and the terminfo description it names), TMUX, STY.\n"
         "\n"
         "Exit status: 0 after X; 1 after a fatal error report or when the terminal\n"
         "is lost; 2 when standard input or output is not a terminal; 128+n after\n"
         "signal n. After the hand-over the status is ./selector's.\n"
         "\n" HEATSINK_BUG_REPORTS "See man heatsink.\n";
}

std::string_view VersionText() {
  return "heatsink " HEATSINK_VERSION "\n" HEATSINK_COPYRIGHT_NOTICE;
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out) {
  // argc counts the program name, so `heatsink -h -V` gives 3 and starts the screens. The test
  // also guards the read of argv[1].
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  std::string_view text;
  const bool help = argument == "--help" || argument == "-h";
  if (help) {
    text = UsageText();
  } else if (argument == "--version" || argument == "-V") {
    text = VersionText();
  } else {
    return std::nullopt;
  }
  // A text that did not arrive (a closed pipe, a full disk) is a failure, not
  // a success: `heatsink --help > /dev/full` says so and ends with 1.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fwrite may only fill the buffer, so a full disk can first show at the flush. After a short
  // write the flush is skipped, which leaves errno from the write for the message.
  if (!written || std::fflush(out) != 0) {
    std::fprintf(stderr, "heatsink: cannot write the %s text: %s\n", help ? "usage" : "version",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace heatsink
