#include "calc/calc_file_actions.h"

#include <algorithm>
#include <string>

#include "calc/calc_variant.h"
#include "calc/methods.h"
#include "calc/saved_calc_file.h"
#include "console/line_entry.h"
#include "console/run_time_error.h"
#include "console/text_rows.h"

namespace heatsink {
namespace {

struct FilePrompts {
  std::string_view save;
  std::string_view load;
  int message_row;  // "This file was saved utilizing method "
};

constexpr FilePrompts kAtoCPrompts = {"Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')",
                                      "Enter a filename to LOAD (8 letters max. -ex.,'FORMULA')",
                                      21};
constexpr FilePrompts kMethodDPrompts = {
    "Enter a filename to save (8 letters max. -ex.,'FORMULA1')",
    "Enter filename to load (8 letters max. -ex.,'FORMULA')", 22};

const FilePrompts& Prompts(Method method) {
  return method == Method::D ? kMethodDPrompts : kAtoCPrompts;
}

// The whole file is read (through the error model, so that ErrorTrap prints
// its line) before anything is taken from it.
bool ReadWhole(Session& session, const std::string& path, SavedCalc& saved) {
  bool read = false;
  Steps steps(session.console, session.errors, "load");
  steps.Run([&] {
    if (const int failure = ReadSavedCalcFile(path, saved); failure != 0)
      throw RunTimeError(failure);
    read = true;
  });
  return read;
}

// Names the method a file belongs to, on row and row + 1, above the key prompt.
void OtherMethodMessage(Console& console, int row, Method file_method) {
  BlankRow(console, row);
  BlankRow(console, row + 1);
  std::string message = "This file was saved utilizing method ";
  message.push_back(MethodLetter(file_method));
  console.CenterText(message, row);
  console.SetColor(color::kBlinkPrompt);
  console.CenterText("Press any key...", 23);
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
}

}  // namespace

Next SaveCalculation(Session& session, Method method) {
  Console& console = session.console;
  session.errors.SetScreenHandler(ResultMenuHandlerCode(MethodNumber(method)));
  const std::string path = SavedCalcFileName(LineEntry(console, Prompts(method).save));
  const SavedCalc saved = SavedCalcFromState(session.calc, VariantOf(method).method_d_form);
  Next next = Go(ScreenId::ResultMenu, method);
  if (const int failure = WriteSavedCalcFile(path, SavedCalcLine(saved)); failure != 0) {
    next.text = "FILE NOT SAVED: ";
    next.text.append(ErrorMessage(failure));
    return next;
  }
  BlankRow(console, 22);
  BlankRow(console, 23);
  BlankRow(console, 24);
  return next;
}

Next LoadCalculation(Session& session, Method method, const Next& continuation) {
  Console& console = session.console;
  CalcState& calc = session.calc;
  const std::string path = SavedCalcFileName(LineEntry(console, Prompts(method).load));
  if (path == ".USR") return Go(ScreenId::MethodMenu);
  if (method != Method::D) BlankRow(console, std::max(1, console.CursorRow() - 1));
  // Method D too: a file that cannot be read must end at the method menu,
  // whatever handler an earlier save left in force.
  session.errors.SetErrorTrap();

  SavedCalc saved;
  if (!ReadWhole(session, path, saved)) return Go(ScreenId::MethodMenu);
  // The method-D result menu has set Method to 4 already; the form is what counts.
  const float wanted = method == Method::D ? MethodValue(Method::D) : calc.Method;
  if (saved.file_method == wanted) {
    ApplySavedCalc(saved, calc);
    if (method == Method::D) BlankRow(console, 23);
    return continuation;
  }

  // A read file always names one of the four methods.
  OtherMethodMessage(console, Prompts(method).message_row, *MethodFromNumber(saved.file_method));
  console.WaitAnyKey();
  if (method == Method::D) {
    BlankRow(console, 22);
    BlankRow(console, 23);
    return Go(ScreenId::MethodMenu);
  }
  BlankRow(console, 21);
  if (calc.PreEntry == 1) return Go(ScreenId::MethodMenu);
  BlankRow(console, 22);
  BlankRow(console, 23);
  return Go(ScreenId::ResultMenu, method);
}

}  // namespace heatsink
