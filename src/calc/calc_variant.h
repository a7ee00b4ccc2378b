// The two variants of the calculation screens: methods A to C find RΘsa and
// method D finds RΘca. What differs between them (the result, the rows the
// form uses, what a clear zeroes, where the result menu's roads go) is
// written here once; the form and the result menu read it.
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
};

const CalcVariant& VariantOf(Method method);

// "Calculation gives a negative value for ..." on the variant's two rows,
// when its result is below 0.
void NegativeResultMessage(Console& console, const CalcVariant& variant, const CalcState& calc);

}  // namespace heatsink
