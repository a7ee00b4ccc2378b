#include "calc/result_menu.h"

#include <string>

#include "calc/calc_file_actions.h"
#include "calc/calc_screens.h"
#include "calc/calc_variant.h"
#include "calc/methods.h"
#include "console/text_rows.h"

namespace heatsink {
namespace {

constexpr std::string_view kMenuLine =
    "[S] Save value [L] Load saved file [R] Restart Calculation [X] Exit [C]lear";

void DrawResultMenu(Console& console) {
  BlankRow(console, kResultMenuRow);
  console.CenterText(kMenuLine, kResultMenuRow);
  console.MoveCursor(kSelectRow, 32);
  console.PrintLine("SELECT:");
}

// A failed save or load leaves its notice on row 24; the cursor goes back
// below "SELECT:", where the next prompt belongs.
void ShowNotice(Console& console, const std::string& notice) {
  ShowFileNotice(console, notice);
  console.MoveCursor(kPromptRow, 1);
}

Next ResultMenuChoice(Session& session, Method method) {
  const CalcVariant& variant = VariantOf(method);
  for (;;) {
    const std::string key = session.console.ReadChoiceKey();
    if (key == "S") return SaveCalculation(session, method);
    // A-C: a good file starts a new pass; D: only this menu is drawn again.
    if (key == "L") return LoadCalculation(session, method, Go(variant.after_load, method));
    if (key == "R") return Go(ScreenId::MethodForm, method);
    if (key == "X") {
      if (variant.zeroed_on_exit != nullptr) session.calc.*variant.zeroed_on_exit = 0;
      return Go(ScreenId::MethodMenu);
    }
    if (key == "C") return ClearValues(session, method);
  }
}

}  // namespace

Next ClearValues(Session& session, Method method) {
  CalcState& c = session.calc;
  const CalcVariant& variant = VariantOf(method);
  for (CalcField field : variant.cleared) c.*field = 0;
  if (variant.rcs_prompt_on_clear == RcsPromptOnClear::Zeroed) session.entries.Rcs.field_value = 0;
  BlankRow(session.console, kPromptRow);
  session.console.CenterText("DATA CLEARED", kPromptRow);
  if (PreEntryInCharge(c)) return Go(ScreenId::MethodForm, method);
  return Go(ScreenId::ResultMenu, method);
}

Next ResultMenu(Session& session, Method method) {
  std::string notice;
  const CalcVariant& variant = VariantOf(method);
  for (;;) {
    if (variant.menu_records_method)
      session.calc.Method = MethodValue(*variant.menu_records_method);
    DrawResultMenu(session.console);
    if (!notice.empty()) ShowNotice(session.console, notice);
    Next next = ResultMenuChoice(session, method);
    // Drawn again in place, so a failed save's or load's notice can follow
    // the menu; an earlier notice stays only until the next choice.
    if (next.id != ScreenId::ResultMenu || next.Payload<Method>() != method) return next;
    if (!notice.empty() && next.text.empty()) ClearFileNotice(session.console);
    notice = std::move(next.text);
  }
}

Next LoadFirstPrompt(Session& session, Method method) {
  Console& console = session.console;
  session.errors.SetErrorTrap();
  session.calc.PreEntry = 1;
  console.MoveCursor(kResultMenuRow, 1);
  console.PrintLine("Do you have a file that you wish to load first (Y/N)");
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "N") return ClearValues(session, method);
    if (key == "Y") return LoadCalculation(session, method, Go(ScreenId::MethodForm, method));
  }
}

}  // namespace heatsink
