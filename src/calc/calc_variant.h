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
#include "console/console.h"
#include "flow/calc_state.h"
#include "flow/next_screen.h"

namespace heatsink {

using CalcField = float CalcState::*;

// Saving and loading a calculation of the variant.
struct CalcFileRoads {
  std::string_view save_prompt;
  std::string_view load_prompt;
  // A-C: the row above the cursor is blanked once the name to load is given.
  bool load_blanks_row_above_cursor;
  // The method a loaded file must name: D's result menu has recorded D in
  // CalcState already, so the form is what counts; none: CalcState's Method.
  std::optional<Method> load_wants_method;
  std::optional<int> good_load_blanks_row;
  // A name with no file behind it ends at the method menu even from the
  // result menu (A-C); otherwise a failed load goes back to where it came from.
  bool missing_file_ends_at_method_menu;

  // A file of another method: its letter on this row, "Press any key..."
  // below; after the key these rows are blanked. Then the method menu,
  // unless the variant goes back to its result menu (not from the load-first
  // prompt), blanking rows 22 and 23 on the way.
  int other_method_row;
  std::span<const int> other_method_blanked;
  bool other_method_back_to_result_menu;
};

struct CalcVariant {
  CalcField result;               // Rsa or Rca
  std::string_view result_label;  // UTF-8: "RΘsa" or "RΘca"
  bool method_d_form;             // the form of saved file it writes

  // The form: the result line stands on its own row, or (none) on the row
  // after a line end behind the prompts; then the change prompt. The
  // negative-value message is shown by the calculation (A to C, before the
  // result line) or by the form below the result line (D).
  std::optional<int> result_row;
  int negative_message_row;
  bool form_shows_negative_message;
  int change_prompt_row;

  // A clear zeroes these, and the Rcs prompt's memory when asked to.
  std::span<const CalcField> cleared;
  bool clear_rcs_entry;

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
