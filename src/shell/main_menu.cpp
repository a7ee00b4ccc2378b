#include <string>

#include "console/error_state.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

void OptionTitle(Console& console, const char* key, std::string_view title) {
  console.Print(
      {{"          [", color::kHighlight}, {key, color::kBanner}, {title, color::kHighlight}});
}

const std::string_view kBoxTop =
    " ┌──────────┴────────────────────────────────────────────────────────────────┐";
const std::string_view kBoxBottom =
    " └───────────────────────────────────────────────────────────────────────────┘";

void DrawMainMenu(Console& console) {
  const LabelSet& labels = Labels();
  console.SetColor(color::kFrame.WithBorder(Border::BrightWhite));
  console.ClearScreen();
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  MakerBanner(console);
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  console.CenterText(labels.options_top, 3);
  console.CenterText(labels.options_middle, 4);
  console.CenterText(labels.options_bottom, 5);

  PrintLines(console, {""});
  OptionTitle(console, " 1 ", "]  Thermal Performance Calculations");
  console.PrintLine();
  PrintLines(
      console,
      {kBoxTop, " │In order for you to select a heatsink, you must first determine the thermal│",
       " │requirements of your application. If your thermal requirements are known,  │",
       " │you may choose Option 2 to select a heatsink for your application.         │", kBoxBottom,
       ""});
  OptionTitle(console, " 2 ", "]  Heatsink Selection");
  console.PrintLine();
  PrintLines(
      console,
      {kBoxTop, " │In order for you to effectively choose a heatsink, you must know the       │",
       " │thermal resistance that you are require, the power dissipated and whatever │",
       " │height restriction you might have. If you do not know the thermal          │",
       " │resistance, choose Option 1.                                               │", kBoxBottom,
       ""});
  OptionTitle(console, " X ", "]  Exit to SYSTEM");

  const double prompt_column =
      (Screen::kCols - static_cast<double>(labels.option_prompt_measure.size())) / 2.0;
  BlankRow(console, 24, Screen::kCols - 1);
  console.SetColor(color::kGreyPrompt);
  console.MoveCursor(24, prompt_column);
  console.Print("SELECT DESIRED OPTION ");
}

}  // namespace

Next MainMenu(Session& session, MainMenuNotice notice) {
  Console& console = session.console;
  DrawMainMenu(console);
  if (notice == MainMenuNotice::SelectorDidNotStart) PrintErrorTrapLine(console);
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "1") return Go(ScreenId::ExplanationPrompt);
    if (key == "X") return Go(ScreenId::Exit, ExitStatus{0});
    if (key == "2") {
      // A missing or unusable `selector` must not end the user's session:
      // whatever handler is in force, the notice goes behind the prompt and
      // the menu keeps waiting.
      try {
        if (session.find_selector) session.selector_path = session.find_selector();
      } catch (const RunTimeError&) {
        PrintErrorTrapLine(console);
        continue;
      }
      console.PrintLine();
      return Go(ScreenId::HandOver);
    }
  }
}

Next ExplanationPrompt(Session& session) {
  Console& console = session.console;
  console.SetColor(color::kBlack.WithBorder(Border::LightGrey));
  console.ClearScreen();
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  console.CenterText(Labels().equations_title, 1);
  PrintLines(console, {"Would you like a full explanation of the equations used to determine the"});
  console.PrintLine({{"thermal performance ", color::kText}, {"(Y/N)", color::kBlinkPrompt}});
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "N") return Go(ScreenId::EquationSummary);
    if (key == "Y") return Go(ScreenId::EquationTutorial);
  }
}

}  // namespace heatsink
