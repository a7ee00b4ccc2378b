#include "calc/result_menu.h"

#include <string>
#include <string_view>

#include "calc/calc_file_actions.h"
#include "calc/calc_screens.h"
#include "calc/calc_variant.h"
#include "calc/methods.h"
#include "console/text_rows.h"
#include "flow/menu_rows.h"

namespace heatsink {
namespace {

// A-C: a good file starts a new pass; D: only this menu is drawn again.
Next LoadFromMenu(Session& session, Method method) {
  return LoadCalculation(session, method, Go(VariantOf(method).after_load, method));
}

Next RestartCalculation(Session&, Method method) { return Go(ScreenId::MethodForm, method); }

Next ExitToMethodMenu(Session& session, Method method) {
  const CalcVariant& variant = VariantOf(method);
  if (variant.zeroed_on_exit != nullptr) session.calc.*variant.zeroed_on_exit = 0;
  return Go(ScreenId::MethodMenu);
}

struct ResultMenuRow {
  char key;
  std::string_view shown;  // its piece of the menu line, the key in brackets
  Next (*choose)(Session&, Method);
};

// One line, the pieces a blank apart; "[C]lear" keeps its key inside the word.
constexpr ResultMenuRow kRows[] = {
    {'S', "[S] Save value", SaveCalculation},
    {'L', "[L] Load saved file", LoadFromMenu},
    {'R', "[R] Restart Calculation", RestartCalculation},
    {'X', "[X] Exit", ExitToMethodMenu},
    {'C', "[C]lear", ClearValues},
};

// The text of a row must show the key the row is chosen with.
constexpr bool EveryRowShowsItsKey() {
  for (const ResultMenuRow& row : kRows) {
    const char bracketed[] = {'[', row.key, ']'};
    if (row.shown.find(std::string_view(bracketed, 3)) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(EveryRowShowsItsKey());

std::string MenuLine() {
  std::string line;
  for (const ResultMenuRow& row : kRows) {
    if (!line.empty()) line += ' ';
    line += row.shown;
  }
  return line;
}

void DrawResultMenu(Console& console) {
  BlankRow(console, kResultMenuRow);
  console.CenterText(MenuLine(), kResultMenuRow);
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
  return ReadMenuChoice(session.console, kRows).choose(session, method);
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
  if (ReadYesNo(console)) return LoadCalculation(session, method, Go(ScreenId::MethodForm, method));
  return ClearValues(session, method);
}

}  // namespace heatsink
