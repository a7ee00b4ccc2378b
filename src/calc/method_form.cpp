/*
 * Runs one pass of a method's entry form from two tables: the layout here, with labels, prompts
 * and formula, and the CalcVariant, with the result field and its rows. MethodForm draws the
 * legend and formula, lets AskInputs fill CalcState through member pointers, calls the layout's
 * calculation and prints the result. The calculation reads what the prompts stored, so it has to
 * follow them. The answer to the change prompt either starts the same form again or goes on to the
 * result menu.
 */
#include "calc/method_form.h"

#include <string>
#include <vector>

#include "calc/calc_screens.h"
#include "calc/calc_variant.h"
#include "calc/calculations.h"
#include "calc/methods.h"
#include "console/cp437_text.h"
#include "console/number_format.h"
#include "console/text_rows.h"
#include "console/value_prompt.h"
#include "flow/menu_rows.h"

namespace heatsink {
namespace {

// One prompt: the CalcState value it fills, the entry memory that goes with it, and the place in
// the drawn formula where the value is echoed.
struct Input {
  std::string_view prompt;  // UTF-8, up to and including "<"
  float CalcState::*field;
  EntryField EntryFields::*entry;
  int echo_row;
  int echo_column;
};

struct FormLayout {
  std::string_view method_label;  // row 5 up to the result label, 23 characters
  std::string_view formula_tail;  // row 5 after the result label
  std::vector<Input> inputs;      // one per row from row 8
  std::string_view change_prompt;
  void (*calculate)(Session&);
  CalcField zeroed_on_entry;  // nullptr: none
};

constexpr std::string_view kTjPrompt = "Enter value for Tj <";
constexpr std::string_view kTaPrompt = "Enter value for Ta <";
constexpr std::string_view kPdPrompt = "Enter value for Pd <";
constexpr std::string_view kRjcPrompt = "Enter value for RΘjc <";
constexpr std::string_view kRcsPrompt = "Enter value for RΘcs <";
constexpr std::string_view kChangePrompt = "Would you like to change any values (Y/N)";

// The echo places follow from the drawing. In form A the method label takes 23 columns and the
// result label 4, so the bar covers columns 31 to 41, the bracket stands at 45 and the plus at 52;
// RΘjc is echoed at 46 and RΘcs at 53. A change to a label or tail moves these columns too.
const FormLayout& Layout(Method method) {
  static const FormLayout kForms[4] = {
      {"METHOD (A)-->          ",
       " = ─────────── - (      +      )",
       {{kTjPrompt, &CalcState::Tj, &EntryFields::Tj, 4, 31},
        {kTaPrompt, &CalcState::Ta, &EntryFields::Ta, 4, 37},
        {kPdPrompt, &CalcState::Pd, &EntryFields::Pd, 6, 34},
        {kRjcPrompt, &CalcState::Rjc, &EntryFields::Rjc, 5, 46},
        {kRcsPrompt, &CalcState::Rcs, &EntryFields::Rcs, 5, 53}},
       "Would you like to change any values? (Y/N)",
       CalculateA,
       &CalcState::Rsa},
      {"METHOD (B)-->          ",
       " = ─────────── -",
       {{"Enter value for Tc <", &CalcState::Tc, &EntryFields::Tc, 4, 31},
        {kTaPrompt, &CalcState::Ta, &EntryFields::Ta, 4, 37},
        {kPdPrompt, &CalcState::Pd, &EntryFields::Pd, 6, 34},
        {kRcsPrompt, &CalcState::Rcs, &EntryFields::Rcs, 5, 46}},
       kChangePrompt,
       CalculateB,
       nullptr},
      {"METHOD (C)-->          ",
       " = ───────────",
       {{"Enter value for Ts <", &CalcState::Ts, &EntryFields::Ts, 4, 31},
        {kTaPrompt, &CalcState::Ta, &EntryFields::Ta, 4, 37},
        {kPdPrompt, &CalcState::Pd, &EntryFields::Pd, 6, 34}},
       kChangePrompt,
       CalculateC,
       nullptr},
      {"METHOD (D)-->          ",
       " = ─────────── -",
       {{kTjPrompt, &CalcState::Tj, &EntryFields::Tj, 4, 31},
        {kTaPrompt, &CalcState::Ta, &EntryFields::Ta, 4, 37},
        {kPdPrompt, &CalcState::Pd, &EntryFields::Pd, 6, 34},
        {kRjcPrompt, &CalcState::Rjc, &EntryFields::Rjc, 5, 46}},
       kChangePrompt,
       CalculateD,
       &CalcState::Rcs},
  };
  // The index is the distance from A, so the forms above must stand in the order A to D.
  return kForms[MethodNumber(method) - MethodNumber(Method::A)];
}

void DrawFormula(Console& console, const FormLayout& layout, std::string_view result_label) {
  console.SetColor(color::kText);
  console.MoveCursor(4, 1);
  // The minus sign lands in column 36, between the two temperatures echoed at columns 31 and 37 of
  // row 4.
  PrintLines(console, {"                                   -"});
  console.PrintLine({{layout.method_label}, {result_label}, {layout.formula_tail}});
  console.MoveCursor(8, 1);
}

void AskInputs(Session& session, const FormLayout& layout) {
  int row = 8;
  for (const Input& input : layout.inputs) {
    // A reference into CalcState itself, so an Rcs replaced just below is also what ValuePrompt
    // receives. An InterfaceRcs of 0 leaves Rcs as it was.
    float& field = session.calc.*input.field;
    // A and B take the interface dialog's confirmed value as the default
    // on every pass.
    if (input.field == &CalcState::Rcs && session.calc.InterfaceRcs != 0)
      session.calc.Rcs = session.calc.InterfaceRcs;
    // Each prompt is given the row after its own: the first stands on row 8 and gets 9, the fifth
    // of form A stands on row 12 and gets 13.
    ++row;
    ValuePrompt(session.console, session.errors, Cp437(input.prompt), field,
                session.entries.*input.entry, {input.echo_row, input.echo_column, row});
  }
}

void ResultLine(Console& console, std::string_view label, float value) {
  const std::string shown = FormatNumber(value) + " ";  // as PrintNumber shows it
  console.PrintLine({{"The maximum ", color::kText},
                     {label},
                     {" value calculated is-->"},
                     {shown, color::kHighlight},
                     {"°C/W", color::kText}});
}

}  // namespace

void LegendHeader(Console& console) {
  console.ClearScreen();
  console.Print({{"Tj ", color::kText},
                 {"=junc.temp", color::kHighlight},
                 {"Tc ", color::kText},
                 {"=case temp", color::kHighlight},
                 {"Ts ", color::kText},
                 {"= sink temp  ", color::kHighlight},
                 {"Ta ", color::kText},
                 {"=ambient temp", color::kHighlight},
                 {"Pd ", color::kText},
                 {"=power dissispation", color::kHighlight}});
  console.SetColor(color::kText);
  console.Print(Cp437Repeated("─", Screen::kCols));
}

Next MethodForm(Session& session, Method method) {
  Console& console = session.console;
  CalcState& calc = session.calc;
  const FormLayout& layout = Layout(method);
  const CalcVariant& variant = VariantOf(method);

  // Takes the load-first prompt out of charge, so that a later clear returns to the result menu
  // instead of opening the form.
  calc.PreEntry = 0;
  // Form A starts with Rsa at 0, so if its division fails, 0 is what gets cut and shown. B and C
  // zero nothing, and a failed division there leaves the earlier Rsa. D zeroes Rcs, which its
  // formula does not use.
  if (layout.zeroed_on_entry != nullptr) calc.*layout.zeroed_on_entry = 0;
  // A save may have left the result menu as the handler; the prompts and
  // the calculation need ErrorTrap.
  session.errors.SetErrorTrap();
  LegendHeader(console);
  DrawFormula(console, layout, variant.result_label);
  AskInputs(session, layout);
  layout.calculate(session);

  // The cursor is placed only after the calculation, because A to C may print the negative-value
  // message during it.
  if (variant.result_row) {
    console.MoveCursor(*variant.result_row, 1);
  } else {
    console.PrintLine();
  }
  ResultLine(console, variant.result_label, calc.*variant.result);
  // This test and the calculation must agree on who shows the message, or it would appear twice or
  // not at all.
  if (variant.negative_message_by == NegativeMessageBy::Form)
    NegativeResultMessage(console, variant, calc);
  console.MoveCursor(variant.change_prompt_row, 1);
  console.Print(layout.change_prompt);

  // A yes keeps the entered values in CalcState for the next pass, apart from the field zeroed on
  // entry.
  return Go(ReadYesNo(console) ? ScreenId::MethodForm : ScreenId::ResultMenu, method);
}

bool FormAsksFor(Method method, CalcField field) {
  for (const Input& input : Layout(method).inputs)
    if (input.field == field) return true;
  return false;
}

}  // namespace heatsink
