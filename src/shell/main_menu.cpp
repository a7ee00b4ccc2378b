#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/error_state.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

void OptionTitle(Console& console, const char* key, std::string_view title, bool line_end) {
  PrintPieces(console, {{"          [", 0, 15}, {key, 15, 4}, {title, 0, 15}}, line_end);
}

const std::string_view kBoxTop =
    " ┌──────────┴────────────────────────────────────────────────────────────────┐";
const std::string_view kBoxBottom =
    " └───────────────────────────────────────────────────────────────────────────┘";

}  // namespace

void CheckSelector(const std::string& path) {
  struct stat info {};
  if (path.empty() || path.find('\0') != std::string::npos) throw RunTimeError(error::kBadFileName);
  if (::stat(path.c_str(), &info) != 0)
    throw RunTimeError(errno == EACCES ? error::kPathFileAccessError : ErrorFromErrno(errno));
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
    throw RunTimeError(error::kPathFileAccessError);
}

Next MainMenu(Session& session, int arg) {
  Console& console = session.console;
  const LabelSet& labels = Labels();
  console.SetColor(1, 15, 15);
  console.ClearScreen();
  console.SetColor(0, 15, 7);
  MakerBanner(console);
  console.SetColor(1, 15);
  console.SetColor(0, 15, 7);
  console.CenterText(labels.options_top, 3);
  console.CenterText(labels.options_middle, 4);
  console.CenterText(labels.options_bottom, 5);

  PrintLines(console, {""});
  OptionTitle(console, " 1 ", "]  Thermal Performance Calculations", true);
  PrintLines(console, {kBoxTop,
                       " │In order for you to select a heatsink, you must first determine the thermal│",
                       " │requirements of your application. If your thermal requirements are known,  │",
                       " │you may choose Option 2 to select a heatsink for your application.         │",
                       kBoxBottom, ""});
  OptionTitle(console, " 2 ", "]  Heatsink Selection", true);
  PrintLines(console, {kBoxTop,
                       " │In order for you to effectively choose a heatsink, you must know the       │",
                       " │thermal resistance that you are require, the power dissipated and whatever │",
                       " │height restriction you might have. If you do not know the thermal          │",
                       " │resistance, choose Option 1.                                               │",
                       kBoxBottom, ""});
  OptionTitle(console, " X ", "]  Exit to SYSTEM", false);

  const double prompt_column = (80.0 - static_cast<double>(labels.option_prompt_measure.size())) / 2.0;
  BlankRow(console, 24, 79);
  console.SetColor(20, 15);
  console.MoveCursor(24, prompt_column);
  console.PrintText("SELECT DESIRED OPTION ", false);
  if (arg == kSelectorDidNotStart) PrintErrorTrapLine(console);

  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "1") return Go(ScreenId::ExplanationPrompt);
    if (key == "X") return Go(ScreenId::Exit, 0);
    if (key == "2") {
      // A missing or unusable `selector` must not end the user's session:
      // whatever handler is in force, the notice goes behind the prompt and
      // the menu keeps waiting.
      try {
        CheckSelector(session.selector_path);
      } catch (const RunTimeError&) {
        PrintErrorTrapLine(console);
        continue;
      }
      console.PrintText("", true);
      return Go(ScreenId::HandOver);
    }
  }
}

Next ExplanationPrompt(Session& session) {
  Console& console = session.console;
  console.SetColor(0, 0, 7);
  console.ClearScreen();
  console.SetColor(15, 0, 7);
  console.CenterText(Labels().equations_title, 1);
  PrintLines(console, {"Would you like a full explanation of the equations used to determine the"});
  PrintPieces(console, {{"thermal performance ", 15, 0}, {"(Y/N)", 31, 0}});
  console.SetColor(15, 0, 7);
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "N") return Go(ScreenId::EquationSummary);
    if (key == "Y") return Go(ScreenId::EquationTutorial);
  }
}

}  // namespace heatsink
