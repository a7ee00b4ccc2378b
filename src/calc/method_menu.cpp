#include <optional>

#include "calc/calc_file_actions.h"
#include "calc/calc_screens.h"
#include "console/text_rows.h"
#include "flow/labels.h"

namespace heatsink {
namespace {

void ResetOnEntry(CalcState& calc) {
  calc.PreEntry = 1;
  calc.Rsa = calc.Ta = calc.Tj = calc.Ts = calc.Rcs = calc.Pd = calc.Rjc = 0;
}

void OptionLine(Console& console, const char* key, std::initializer_list<Piece> rest) {
  console.Print({{"[", color::kText}, {key, color::kHighlight}});
  console.SetColor(color::kText);
  console.PrintLine(rest);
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
  OptionLine(console, " 1 ", {{"] Method A - most commonly used when RΘjc and RΘcs are known"}});
  PrintLines(console, {"               or obtainable."});
  OptionLine(console, " 2 ", {{"] Method B - use if Tc (case temp) and RΘcs values are known."}});
  OptionLine(console, " 3 ", {{"] Method C - use if Ts (sink temp) is known."}});
  OptionLine(console, " 4 ",
             {{"] Method D - Equations for RΘca are required when Heat Sink data is given"}});
  PrintLines(console,
             {"      in case to ambient form, such as a SPRING CLIP SINK. (RΘcs is unknown)",
              "      These equations are commonly used for TO-5, TO-8, TO-18, TO-92, and",
              "      TO-236 type devices and any clip sinks for TO-220 case style transistors."});
  OptionLine(console, " 5 ", {{"] Interface data information"}});
  OptionLine(console, " 6 ", {{"] Review previous screen"}});
  PrintLines(console, {""});
  OptionLine(console, " X ", {{"] Exit to main menu"}});
  // A failed load's notice, until the next choice.
  if (!notice.empty()) ShowFileNotice(console, notice);

  for (;;) {
    const std::string key = console.ReadChoiceKey();
    // Keys 1 to 4 are the methods' numbers.
    if (const std::optional<Method> method = MethodFromNumber(key[0] - '0')) {
      if (!notice.empty()) ClearFileNotice(console);
      session.calc.Method = MethodValue(*method);
      return Go(ScreenId::LoadFirstPrompt, *method);
    }
    if (key == "5") return Go(ScreenId::CaseStyleMenu);
    if (key == "6") return Go(ScreenId::EquationSummary);
    if (key == "X") return Go(ScreenId::MainMenu);
  }
}

}  // namespace heatsink
