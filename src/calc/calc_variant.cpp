#include "calc/calc_variant.h"

#include <string>

#include "console/text_rows.h"

namespace heatsink {
namespace {

constexpr CalcField kAtoCCleared[] = {&CalcState::Tj,  &CalcState::Ta,  &CalcState::Pd,
                                      &CalcState::Rjc, &CalcState::Rca, &CalcState::Rsa,
                                      &CalcState::Rcs, &CalcState::Tc,  &CalcState::Ts};
constexpr CalcField kMethodDCleared[] = {&CalcState::Tj, &CalcState::Ta, &CalcState::Pd,
                                         &CalcState::Rjc, &CalcState::Rca};

constexpr CalcVariant kAtoC = {
    .result = &CalcState::Rsa,
    .result_label = "RΘsa",
    .method_d_form = false,
    .result_row = 15,
    .negative_message_row = 17,
    .form_shows_negative_message = false,
    .change_prompt_row = 20,
    .cleared = kAtoCCleared,
    .clear_rcs_entry = true,
    .menu_records_method = std::nullopt,
    .after_load = ScreenId::MethodForm,
    .zeroed_on_exit = nullptr,
};

constexpr CalcVariant kMethodD = {
    .result = &CalcState::Rca,
    .result_label = "RΘca",
    .method_d_form = true,
    .result_row = std::nullopt,
    .negative_message_row = 15,
    .form_shows_negative_message = true,
    .change_prompt_row = 18,
    .cleared = kMethodDCleared,
    .clear_rcs_entry = false,
    .menu_records_method = Method::D,
    .after_load = ScreenId::ResultMenu,
    .zeroed_on_exit = &CalcState::Rca,
};

}  // namespace

const CalcVariant& VariantOf(Method method) { return method == Method::D ? kMethodD : kAtoC; }

void NegativeResultMessage(Console& console, const CalcVariant& variant, const CalcState& calc) {
  if (!(calc.*variant.result < 0)) return;
  const std::string first = "Calculation gives a negative value for " +
                            std::string(variant.result_label) + ". There is no heat sink";
  console.MoveCursor(variant.negative_message_row, 1);
  console.SetColor(color::kText);
  PrintLines(console, {first, "that can solve this problem."});
}

}  // namespace heatsink
