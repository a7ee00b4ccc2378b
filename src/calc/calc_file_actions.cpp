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

constexpr int kNoticeRow = 24;

// A failed load ends where it loses nothing: at the result menu it came
// from, with the record and the form as they were. From the load-first
// prompt, and for an A-C name with no file behind it, at the method menu.
Next LoadFailed(const Session& session, Method method, const FileError& failure) {
  const bool from_result_menu = session.calc.PreEntry == 0;
  const bool missing_for_a_to_c = failure.number == error::kFileNotFound && method != Method::D;
  Next next = from_result_menu && !missing_for_a_to_c ? Go(ScreenId::ResultMenu, method)
                                                      : Go(ScreenId::MethodMenu);
  next.text = "FILE NOT LOADED: ";
  next.text.append(ErrorMessage(failure.number));
  return next;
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

void ClearFileNotice(Console& console) {
  const Screen& screen = console.screen();
  if (screen.PendingWrap()) return;
  const int row = screen.Row();
  const int col = screen.Col();
  BlankRow(console, kNoticeRow);
  console.MoveCursor(row, col);
}

void ShowFileNotice(Console& console, std::string_view notice) {
  BlankRow(console, kNoticeRow);
  console.MoveCursor(kNoticeRow, 1);
  console.Print(std::string(notice));
}

Next SaveCalculation(Session& session, Method method) {
  Console& console = session.console;
  session.errors.SetScreenHandler(ResultMenuHandlerCode(MethodNumber(method)));
  ClearFileNotice(console);
  const std::string path = SavedCalcFileName(LineEntry(console, Prompts(method).save));
  const SavedCalc saved = SavedCalcFromState(session.calc, VariantOf(method).method_d_form);
  Next next = Go(ScreenId::ResultMenu, method);
  if (const FileStatus written = WriteSavedCalcFile(path, SavedCalcLine(saved)); !written) {
    next.text = "FILE NOT SAVED: ";
    next.text.append(written.message());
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
  ClearFileNotice(console);
  const std::string path = SavedCalcFileName(LineEntry(console, Prompts(method).load));
  if (path == ".USR") return Go(ScreenId::MethodMenu);
  if (method != Method::D) BlankRow(console, std::max(1, console.CursorRow() - 1));
  // Method D too: whatever handler an earlier save left in force, the
  // screens after a load need ErrorTrap.
  session.errors.SetErrorTrap();

  // Nothing is taken from a file unless the whole of it is good.
  const FileResult<SavedCalc> read = ReadSavedCalcFile(path);
  if (!read) return LoadFailed(session, method, FileError{read.error()});
  const SavedCalc& saved = read.value();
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
