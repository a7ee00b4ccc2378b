#include "calc/calc_file_actions.h"

#include <algorithm>
#include <string>

#include "calc/calc_screens.h"
#include "calc/calc_variant.h"
#include "calc/methods.h"
#include "calc/saved_calc_file.h"
#include "console/line_entry.h"
#include "console/run_time_error.h"
#include "console/text_rows.h"

namespace heatsink {
namespace {

// A failed load ends where it loses nothing: at the result menu it came
// from, with the record and the form as they were. From the load-first
// prompt, and for a name with no file behind it where the variant says so,
// at the method menu.
Next LoadFailed(const Session& session, Method method, const FileError& failure) {
  const bool from_result_menu = !PreEntryInCharge(session.calc);
  const bool missing_ends_at_menu =
      failure.number == error::kFileNotFound &&
      VariantOf(method).file.missing_file_ends == MissingFileEnds::AtMethodMenu;
  Next next = from_result_menu && !missing_ends_at_menu ? Go(ScreenId::ResultMenu, method)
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
  console.CenterText("Press any key...", kPromptRow);
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
}

// After the key of the other-method message.
Next OtherMethodRoad(Session& session, Method method) {
  const CalcFileRoads& file = VariantOf(method).file;
  for (int row : file.other_method_blanked) BlankRow(session.console, row);
  if (file.other_method_ends == OtherMethodEnds::AtMethodMenu || PreEntryInCharge(session.calc))
    return Go(ScreenId::MethodMenu);
  BlankRow(session.console, kSelectRow);
  BlankRow(session.console, kPromptRow);
  return Go(ScreenId::ResultMenu, method);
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
  session.errors.SetScreenHandler(ResultMenuHandlerCode(method));
  ClearFileNotice(console);
  const CalcVariant& variant = VariantOf(method);
  const std::string path = SavedCalcFileName(LineEntry(console, variant.file.save_prompt));
  const SavedCalc saved = SavedCalcFromState(session.calc, variant.file_form);
  Next next = Go(ScreenId::ResultMenu, method);
  if (const FileStatus written = session.files.Save(path, SavedCalcLine(saved)); !written) {
    next.text = "FILE NOT SAVED: ";
    next.text.append(written.message());
    return next;
  }
  BlankRow(console, kSelectRow);
  BlankRow(console, kPromptRow);
  BlankRow(console, kNoticeRow);
  return next;
}

Next LoadCalculation(Session& session, Method method, const Next& continuation) {
  Console& console = session.console;
  CalcState& calc = session.calc;
  const CalcFileRoads& file = VariantOf(method).file;
  ClearFileNotice(console);
  const std::string path = SavedCalcFileName(LineEntry(console, file.load_prompt));
  if (path == ".USR") return Go(ScreenId::MethodMenu);
  if (file.after_load_name == AfterLoadName::BlankRowAboveCursor)
    BlankRow(console, std::max(1, console.CursorRow() - 1));
  // Whatever handler an earlier save left in force, the screens after a
  // load need ErrorTrap.
  session.errors.SetErrorTrap();

  // Nothing is taken from a file unless the whole of it is good.
  const FileResult<SavedCalc> read = LoadSavedCalc(session.files, path);
  if (!read) return LoadFailed(session, method, FileError{read.error()});
  const SavedCalc& saved = read.value();
  const float wanted = file.load_wants_method ? MethodValue(*file.load_wants_method) : calc.Method;
  if (saved.file_method == wanted) {
    ApplySavedCalc(saved, calc);
    if (file.good_load_blanks_row) BlankRow(console, *file.good_load_blanks_row);
    return continuation;
  }

  // A read file always names one of the four methods.
  OtherMethodMessage(console, file.other_method_row, *MethodFromNumber(saved.file_method));
  console.WaitAnyKey();
  return OtherMethodRoad(session, method);
}

}  // namespace heatsink
