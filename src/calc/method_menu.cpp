// The method menu: the four methods, the interface dialog, the equation
// summary and the way back, as one table of rows.
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "calc/calc_file_actions.h"
#include "calc/calc_screens.h"
#include "calc/methods.h"
#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "flow/menu_rows.h"

namespace heatsink {
namespace {

// A method's key opens its load-first prompt; the others go to a screen.
using MethodMenuChoice = std::variant<Method, ScreenId>;

// Drawing and choosing both use this one row type: OptionLine prints the row, ReadMenuChoice hands
// back the chosen one, and the type held in choice decides the road taken.
struct MethodMenuRow {
  char key;
  std::string_view label;                   // UTF-8, behind "] "
  std::span<const std::string_view> below;  // plain rows under the option
  MethodMenuChoice choice;
};

constexpr std::string_view kMethodABelow[] = {"               or obtainable."};
constexpr std::string_view kMethodDBelow[] = {
    "      in case to ambient form, such as a SPRING CLIP SINK. (RΘcs is unknown)",
    "      These equations are commonly used for TO-5, TO-8, TO-18, TO-92, and",
    "      TO-236 type devices and any clip sinks for TO-220 case style transistors."};
// One empty string prints one blank line, which sets the exit row apart; an empty span prints
// nothing.
constexpr std::string_view kGap[] = {""};

constexpr MethodMenuRow kRows[] = {
    {'1', "Method A - most commonly used when RΘjc and RΘcs are known", kMethodABelow, Method::A},
    {'2', "Method B - use if Tc (case temp) and RΘcs values are known.", {}, Method::B},
    {'3', "Method C - use if Ts (sink temp) is known.", {}, Method::C},
    {'4', "Method D - Equations for RΘca are required when Heat Sink data is given", kMethodDBelow,
     Method::D},
    {'5', "Interface data information", {}, ScreenId::CaseStyleMenu},
    {'6', "Review previous screen", kGap, ScreenId::EquationSummary},
    {'X', "Exit to main menu", {}, ScreenId::MainMenu},
};

// Runs on every visit to the menu, so values typed in an earlier form do not carry over for these
// fields. InterfaceRcs is left alone here, as forms A and B take their RΘcs default from it.
// PreEntry 1 makes a clear lead on to the form.
void ResetOnEntry(CalcState& calc) {
  calc.PreEntry = 1;
  calc.Rsa = calc.Ta = calc.Tj = calc.Ts = calc.Rcs = calc.Pd = calc.Rjc = 0;
}

void OptionLine(Console& console, const MethodMenuRow& row) {
  const std::string key = ShownKey(row.key);
  const std::string label = "] " + std::string(row.label);
  console.Print({{"[", color::kText}, {key, color::kHighlight}});
  // The label and the rows below name no colour of their own, so it is set once here, after the
  // highlighted key.
  console.SetColor(color::kText);
  console.PrintLine({{label}});
  for (std::string_view line : row.below) console.PrintLine(Cp437(line));
}

}  // namespace

Next MethodMenu(Session& session, std::string_view notice) {
  Console& console = session.console;
  ResetOnEntry(session.calc);
  console.ClearScreen();
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  console.CenterText(Labels().equations_title, 1);
  PrintLines(console,
             {"", "Select the appropriate equation to calculate RΘsa based on known values:", ""});
  for (const MethodMenuRow& row : kRows) OptionLine(console, row);
  // A failed load's notice, until the next choice.
  if (!notice.empty()) ShowFileNotice(console, notice);

  const MethodMenuRow& chosen = ReadMenuChoice(console, kRows);
  if (const Method* method = std::get_if<Method>(&chosen.choice)) {
    // The load-first prompt draws on this same screen without clearing it, so an old notice has to
    // be removed before going there.
    if (!notice.empty()) ClearFileNotice(console);
    // Recorded before the prompt opens, because a load started there may check the file's method
    // against this value.
    session.calc.Method = MethodValue(*method);
    return Go(ScreenId::LoadFirstPrompt, *method);
  }
  // The choice holds either a Method or a ScreenId, so once the Method test has failed this get
  // cannot throw.
  return Go(std::get<ScreenId>(chosen.choice));
}

}  // namespace heatsink
