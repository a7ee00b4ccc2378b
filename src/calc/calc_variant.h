// The two variants of the calculation screens: methods A to C find RΘsa and
// method D finds RΘca. What differs between them (the result, the rows the
// form uses, what a clear zeroes, where the result menu's roads go, the
// prompts and roads of a save or load) is written here once; the form, the
// result menu and the file actions read it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calc/methods.h"
#include "calc/saved_calc_file.h"
#include "console/console.h"
#include "flow/calc_state.h"
#include "flow/next_screen.h"

namespace heatsink {

using CalcField = float CalcState::*;

// What a load does to the screen once the name is given: A-C blank the row
// above the cursor.
enum class AfterLoadName { BlankRowAboveCursor, KeepRows };
// Where a load of a name with no file behind it ends: A-C at the method menu
// even from the result menu; D where the load began, like any failed load.
enum class MissingFileEnds { AtMethodMenu, WhereLoadBegan };
// Where a good file of another method ends, after its message: A-C back at
// the result menu they came from; D, and every load-first prompt, at the
// method menu.
enum class OtherMethodEnds { AtResultMenu, AtMethodMenu };

// Saving and loading a calculation of the variant.
struct CalcFileRoads {
  std::string_view save_prompt;
  std::string_view load_prompt;
  AfterLoadName after_load_name;
  // The method a loaded file must name: D's result menu has recorded D in
  // CalcState already, so the form is what counts; none: CalcState's Method.
  std::optional<Method> load_wants_method;
  std::optional<int> good_load_blanks_row;
  MissingFileEnds missing_file_ends;

  // A file of another method: its letter on this row, "Press any key..."
  // below; after the key these rows are blanked. Back at the result menu,
  // rows 22 and 23 are blanked on the way.
  int other_method_row;
  std::span<const int> other_method_blanked;
  OtherMethodEnds other_method_ends;
};

// Which of them shows the negative-value message: A-C's calculation, before
// the result line, or D's form, below it.
enum class NegativeMessageBy { Calculation, Form };
// Whether a clear zeroes the Rcs prompt's memory too (A-C) or keeps it (D).
enum class RcsPromptOnClear { Zeroed, Kept };

struct CalcVariant {
  CalcField result;               // Rsa or Rca
  std::string_view result_label;  // UTF-8: "RΘsa" or "RΘca"
  SavedCalcForm file_form;        // the form of saved file it writes

  // The form: the result line stands on its own row, or (none) on the row
  // after a line end behind the prompts; then the change prompt.
  std::optional<int> result_row;
  int negative_message_row;
  NegativeMessageBy negative_message_by;
  int change_prompt_row;

  // A clear zeroes these.
  std::span<const CalcField> cleared;
  RcsPromptOnClear rcs_prompt_on_clear;

  // The result menu: the method it records in CalcState while it is shown
  // (none: CalcState's Method stays as it is), where a good load goes on, and
  // a field zeroed on the way back to the method menu.
  std::optional<Method> menu_records_method;
  ScreenId after_load;
  CalcField zeroed_on_exit;  // nullptr: none

  CalcFileRoads file;
};

const CalcVariant& VariantOf(Method method);

// "Calculation gives a negative value for ..." on the variant's two rows,
// when its result is below 0.
void NegativeResultMessage(Console& console, const CalcVariant& variant, const CalcState& calc);

}  // namespace heatsink
