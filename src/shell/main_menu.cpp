// The main menu and the explanation prompt it leads to.
#include <span>
#include <string>
#include <string_view>

#include "console/cp437_text.h"
#include "console/error_state.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "flow/menu_rows.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

// The ┴ in the top edge ties the box to the bracketed key in the title row above it. A change to
// the indent in OptionTitle has to be matched here.
constexpr std::string_view kBoxTop =
    " ┌──────────┴────────────────────────────────────────────────────────────────┐";
constexpr std::string_view kBoxBottom =
    " └───────────────────────────────────────────────────────────────────────────┘";

// The boxes under the options, each followed by a blank row.
constexpr std::string_view kCalculationsBox[] = {
    kBoxTop,
    " │In order for you to select a heatsink, you must first determine the thermal│",
    " │requirements of your application. If your thermal requirements are known,  │",
    " │you may choose Option 2 to select a heatsink for your application.         │",
    kBoxBottom,
    ""};
constexpr std::string_view kSelectionBox[] = {
    kBoxTop,
    " │In order for you to effectively choose a heatsink, you must know the       │",
    " │thermal resistance that you are require, the power dissipated and whatever │",
    " │height restriction you might have. If you do not know the thermal          │",
    " │resistance, choose Option 1.                                               │",
    kBoxBottom,
    ""};

// The box is a view of one of the static arrays above, which must outlive the table. The payload
// travels with the screen into Go, so an option can carry data such as an exit status.
struct MainMenuRow {
  char key;
  std::string_view title;                 // behind "]  "
  std::span<const std::string_view> box;  // under the title; the last option has none
  ScreenId screen;                        // HandOver: only once `selector` is found
  ScreenPayload payload;
};

// The same table draws the menu and supplies the keys to ReadMenuChoice, so the two cannot drift
// apart. The order here is the order on the screen, and all rows with their boxes have to fit
// above kOptionPromptRow.
constexpr MainMenuRow kRows[] = {
    {'1', "Thermal Performance Calculations", kCalculationsBox, ScreenId::ExplanationPrompt, {}},
    {'2', "Heatsink Selection", kSelectionBox, ScreenId::HandOver, {}},
    {'X', "Exit to SYSTEM", {}, ScreenId::Exit, ExitStatus{0}},
};

void OptionTitle(Console& console, const MainMenuRow& row) {
  const std::string key = ShownKey(row.key);
  const std::string title = "]  " + std::string(row.title);
  console.Print(
      {{"          [", color::kHighlight}, {key, color::kBanner}, {title, color::kHighlight}});
  // An option without a box leaves the cursor on its title row, with no line end printed.
  if (row.box.empty()) return;
  console.PrintLine();
  for (std::string_view line : row.box) console.PrintLine(Cp437(line));
}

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
  for (const MainMenuRow& row : kRows) OptionTitle(console, row);

  // The column follows from the length of a label, not of the text printed below, so editing that
  // text does not move it. The division is done in floating point: a measure of 29 on 80 columns
  // gives 25.5, which goes to MoveCursor unrounded. The cast also keeps the subtraction out of
  // unsigned arithmetic, where a measure wider than the screen would wrap.
  const double prompt_column =
      (Screen::kCols - static_cast<double>(labels.option_prompt_measure.size())) / 2.0;
  BlankRow(console, kOptionPromptRow, Screen::kCols - 1);
  console.SetColor(color::kGreyPrompt);
  console.MoveCursor(kOptionPromptRow, prompt_column);
  console.Print("SELECT DESIRED OPTION ");
}

}  // namespace

Next MainMenu(Session& session, MainMenuNotice notice) {
  Console& console = session.console;
  DrawMainMenu(console);
  // Drawing ends with the cursor right behind the prompt, which is where the notice belongs, so
  // this has to come after DrawMainMenu.
  if (notice == MainMenuNotice::SelectorDidNotStart) PrintErrorTrapLine(console);
  for (;;) {
    const MainMenuRow& chosen = ReadMenuChoice(console, kRows);
    // Options other than the hand-over leave at once; X, for instance, goes to Exit with status 0.
    if (chosen.screen != ScreenId::HandOver) return Go(chosen.screen, chosen.payload);
    // A missing or unusable `selector` must not end the user's session:
    // whatever handler is in force, the notice goes behind the prompt and
    // the menu keeps waiting.
    try {
      // The path is assigned only when the lookup returns, so a failed one leaves the old path as
      // it was. With no lookup set, the hand-over goes ahead with the path already in the session.
      if (session.find_selector) session.selector_path = session.find_selector();
    } catch (const RunTimeError&) {
      PrintErrorTrapLine(console);
      continue;
    }
    console.PrintLine();
    return Go(ScreenId::HandOver);
  }
}

Next ExplanationPrompt(Session& session) {
  Console& console = session.console;
  // The screen is cleared in one colour and written in another, so both SetColor calls are needed,
  // in this order.
  console.SetColor(color::kBlack.WithBorder(Border::LightGrey));
  console.ClearScreen();
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  console.CenterText(Labels().equations_title, 1);
  PrintLines(console, {"Would you like a full explanation of the equations used to determine the"});
  console.PrintLine({{"thermal performance ", color::kText}, {"(Y/N)", color::kBlinkPrompt}});
  // The blinking colour is dropped before the answer is read. PowerPage sets no colour of its own
  // and draws its text in this one.
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  return Go(ReadYesNo(console) ? ScreenId::EquationTutorial : ScreenId::EquationSummary);
}

}  // namespace heatsink
