/*
 * Holds what differs between the calculation methods as two constant tables, one shared by A to C
 * and one for D, so that shared code can read rows, prompts and endings instead of testing the
 * method. VariantOf picks the table. Results and cleared values are named by pointers to CalcState
 * members, so a table holds no calculation data and is applied to whichever state the caller
 * passes.
 */
#include "calc/calc_variant.h"

#include <string>

#include "calc/calc_screens.h"
#include "console/text_rows.h"

namespace heatsink {
namespace {

constexpr CalcField kAtoCCleared[] = {&CalcState::Tj,  &CalcState::Ta,  &CalcState::Pd,
                                      &CalcState::Rjc, &CalcState::Rca, &CalcState::Rsa,
                                      &CalcState::Rcs, &CalcState::Tc,  &CalcState::Ts};
constexpr CalcField kMethodDCleared[] = {&CalcState::Tj, &CalcState::Ta, &CalcState::Pd,
                                         &CalcState::Rjc, &CalcState::Rca};

// OtherMethodRoad blanks this row first. The message also covers row 22, which is blanked with row
// 23 only on the way back to the result menu.
constexpr int kAtoCOtherMethodBlanked[] = {21};
// Both rows are listed because method D's road returns to the method menu before the shared
// blanking of these rows.
constexpr int kMethodDOtherMethodBlanked[] = {kSelectRow, kPromptRow};

// With load_wants_method empty, a loaded file must match the method number already in CalcState.
constexpr CalcVariant kAtoC = {
    .result = &CalcState::Rsa,
    .result_label = "RΘsa",
    .file_form = SavedCalcForm::AtoC,
    .result_row = 15,
    .negative_message_row = 17,
    .negative_message_by = NegativeMessageBy::Calculation,
    .change_prompt_row = 20,
    .cleared = kAtoCCleared,
    .rcs_prompt_on_clear = RcsPromptOnClear::Zeroed,
    .menu_records_method = std::nullopt,
    .after_load = ScreenId::MethodForm,
    .zeroed_on_exit = nullptr,
    .file =
        {
            .save_prompt = "Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')",
            .load_prompt = "Enter a filename to LOAD (8 letters max. -ex.,'FORMULA')",
            .after_load_name = AfterLoadName::BlankRowAboveCursor,
            .load_wants_method = std::nullopt,
            .good_load_blanks_row = std::nullopt,
            .missing_file_ends = MissingFileEnds::AtMethodMenu,
            .other_method_row = 21,
            .other_method_blanked = kAtoCOtherMethodBlanked,
            .other_method_ends = OtherMethodEnds::AtResultMenu,
        },
};

// A load here accepts only a method D file, whatever CalcState.Method holds. A missing file leads
// back to the result menu, or to the method menu if pre-entry is in charge.
constexpr CalcVariant kMethodD = {
    .result = &CalcState::Rca,
    .result_label = "RΘca",
    .file_form = SavedCalcForm::MethodD,
    .result_row = std::nullopt,
    .negative_message_row = 15,
    .negative_message_by = NegativeMessageBy::Form,
    .change_prompt_row = 18,
    .cleared = kMethodDCleared,
    .rcs_prompt_on_clear = RcsPromptOnClear::Kept,
    .menu_records_method = Method::D,
    .after_load = ScreenId::ResultMenu,
    .zeroed_on_exit = &CalcState::Rca,
    .file =
        {
            .save_prompt = "Enter a filename to save (8 letters max. -ex.,'FORMULA1')",
            .load_prompt = "Enter filename to load (8 letters max. -ex.,'FORMULA')",
            .after_load_name = AfterLoadName::KeepRows,
            .load_wants_method = Method::D,
            .good_load_blanks_row = kPromptRow,
            .missing_file_ends = MissingFileEnds::WhereLoadBegan,
            .other_method_row = 22,
            .other_method_blanked = kMethodDOtherMethodBlanked,
            .other_method_ends = OtherMethodEnds::AtMethodMenu,
        },
};

}  // namespace

const CalcVariant& VariantOf(Method method) { return method == Method::D ? kMethodD : kAtoC; }

void NegativeResultMessage(Console& console, const CalcVariant& variant, const CalcState& calc) {
  // Zero passes silently, and so does NaN, since it does not compare below 0.
  if (!(calc.*variant.result < 0)) return;
  const std::string first = "Calculation gives a negative value for " +
                            std::string(variant.result_label) + ". There is no heat sink";
  console.MoveCursor(variant.negative_message_row, 1);
  console.SetColor(color::kText);
  PrintLines(console, {first, "that can solve this problem."});
}

}  // namespace heatsink
