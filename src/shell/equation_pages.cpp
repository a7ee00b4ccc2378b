/*
 * Draws the equation pages: a tutorial of three pages, each held until a key is pressed, and a
 * summary that leads to the method menu. The tutorial hands over to the summary, so both answers
 * to the explanation prompt end there. The pages share the cursor and the current colour of one
 * console, and some of them rely on what the step before left on the screen or in the colour.
 */
#include <string>

#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

constexpr std::string_view kContinue = "Press any key to continue...";

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Prints where the cursor stands, so the caller chooses the row. The prompt colour stays in force
// after the key, until the next SetColor.
void ContinueHere(Console& console) {
  console.SetColor(color::kBlinkPrompt);
  console.Print(kContinue);
  console.WaitAnyKey();
}

// Page 1 is drawn below the explanation prompt, which stays on rows 1 to 3.
void PowerPage(Console& console) {
  // This page neither clears the screen nor sets a colour before its text. It takes both from
  // ExplanationPrompt, which must have run just before.
  console.CenterText(Labels().power_title, 3);
  PrintLines(console,
             {"", "Electronic cooling devices (heat sinks, dissipators, etc.) are generally",
              "rated by a measurement of their thermal resistivity.  This can be described",
              "as TEMPERATURE RISE per UNIT of HEAT (power) DISSIPATED, expressed in units,",
              "DEGREES CENTIGRADE per WATT.(C°/W)", "",
              "For certain applications, it is necessary to determine the thermal resistance",
              "required in a cooling element (heat sink), which will allow heat to flow",
              "from the electronic device, dissipating into the air.  This value will help you",
              "determine whether or not the temperature at the junction point will exceed a",
              "known level, which could cause damage to the device, or result in poor",
              "performance and/or reliability."});
  // The 57 blanks put the numerator in column 58, above the fraction bar: in the next row, 39
  // characters of text, 13 blanks and "Pd = " also take 57 columns.
  console.PrintLine(Cp437(Blanks(57) + "⌂T"));
  PrintLines(console, {"The basic relation for heat transfer or             Pd = ───",
                       "dissipation may be stated as follows:;                   ΣRΘ", "",
                       "Where:   Pd = power dissipated by the semiconductor device in watts"});
  console.PrintLine(
      Cp437(Blanks(9) + "⌂T = the temperature difference or driving potential which causes"));
  PrintLines(console, {"              the flow of heat",
                       "        ΣRΘ = the sum of the thermal resistances of the heat flow paths"});
  console.Print(Cp437("              across which ⌂T exists"));
  // The prompt has a fixed place on the last row, however many rows the text above takes.
  console.MoveCursor(Screen::kRows, 1);
  ContinueHere(console);
}

void SchematicPage(Console& console) {
  const LabelSet& labels = Labels();
  console.ClearScreen();
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  console.CenterText(labels.equations_title, 1);
  PrintLines(
      console,
      {"", "A simplified schematic of the heat flow from the semiconductor chip, to the",
       "semiconductor case, to the heat sink, and then to the ambient air is as follows:", ""});
  // The three label rows form one drawing, so they must start in the same column. The cursor is
  // set anew for each because a finished line does not keep the indent.
  console.MoveCursor(6, kSchematicColumn);
  console.PrintLine(labels.schematic_temperatures);
  console.MoveCursor(7, kSchematicColumn);
  console.PrintLine(labels.schematic_resistors);
  console.MoveCursor(8, kSchematicColumn);
  console.PrintLine(labels.schematic_labels);
  PrintLines(
      console,
      {"", "where:", "", "Tj       The junction temperature of the semiconductor device in °C",
       "Tc       Case temperature of the semiconductor device in °C",
       "Ts       Mounting surface temperature of the heat sink in °C",
       "Ta       Ambient temperature in °C",
       "RΘjc     Thermal resistance from the semiconductor junction to the case of",
       "         semiconductor device in °C per watt.",
       "         (Obtain from semiconductor mfg. data sheet)",
       "RΘcs     Thermal resistance through the interface between the case of the",
       "         semiconductor device and the heat sink surface under the device",
       "         case in °C per watt.",
       "RΘsa     Thermal resistance from the heat sink mounting surface to the ambient",
       "         or the thermal resistance of the heat sink in °C per watt"});
  // The schematic ends on row 8 and the fifteen rows after it fill rows 9 to 23, so row 24 is the
  // first free one. Another row of text would be overwritten by this prompt.
  console.MoveCursor(24, 1);
  ContinueHere(console);
}

void PowerFormsPage(Console& console) {
  const LabelSet& labels = Labels();
  const std::string bar = "  =  ────────────────────────";
  console.ClearScreen();
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
  console.CenterText(labels.equations_title, 1);
  PrintLines(console, {""});
  // Here the schematic is centred row by row instead of starting at kSchematicColumn, so its parts
  // line up only while the three labels suit each other in length.
  console.CenterText(labels.schematic_temperatures, 3);
  console.CenterText(labels.schematic_resistors, 4);
  console.CenterText(labels.schematic_labels, 5);
  PrintLines(console,
             {"", "From this schematic, it can be seen that the equation for power dissipation",
              "be stated in three forms:", ""});
  // Each fraction takes three rows, with the blanks chosen to centre its terms on the bar. In form
  // (1), 28 columns of text and the 5 of "  =  " put the start of the bar in column 34, and the
  // 18-character denominator, indented by 36, fills columns 37 to 54.
  PrintLines(console, {Blanks(38) + "Tj    -    Ta", "                (1)       Pd" + bar,
                       Blanks(36) + "RΘjc + RΘcs + RΘsa", "", "", Blanks(39) + "Tc    -    Ta",
                       "                (2)       Pd" + bar, Blanks(40) + "RΘcs + RΘsa", "", "",
                       Blanks(39) + "Ts    -    Ta", "                (3)       Pd" + bar,
                       Blanks(44) + "RΘsa", ""});
  ContinueHere(console);
  // EquationSummary clears and draws without setting a colour first. Without this line it would do
  // so in the blinking prompt colour.
  console.SetColor(color::kText.WithBorder(Border::LightGrey));
}

}  // namespace

// The three pages are one step for the screen loop, so an error on any of them is reported under
// the same screen name. PowerPage has to come first, as it continues the screen of the prompt.
Next EquationTutorial(Session& session) {
  PowerPage(session.console);
  SchematicPage(session.console);
  PowerFormsPage(session.console);
  return Go(ScreenId::EquationSummary);
}

Next EquationSummary(Session& session) {
  Console& console = session.console;
  const std::string bar = "  =  ────────────────────────";
  console.ClearScreen();
  console.CenterText(Labels().equations_title, 1);
  // These are the three power forms solved for RΘsa. For Tj = 125, Ta = 25 and Pd = 20, the
  // fraction in method (A) is 100 / 20 = 5 °C per watt, from which RΘjc and RΘcs are then taken.
  PrintLines(console,
             {"",
              "Solving for the thermal resistance of the heat sink (RΘsa), one of three",
              "equations can be used:",
              Blanks(30) + "Tj    -    Ta",
              "Method (A)      RΘsa" + bar + "     -    (RΘjc + RΘcs)",
              Blanks(35) + "Pd",
              "",
              "",
              Blanks(30) + "Tc    -    Ta",
              "Method (B)      RΘsa" + bar + "     -     RΘcs",
              Blanks(35) + "Pd",
              "",
              "",
              Blanks(30) + "Ts    -    Ta",
              "Method (C)      RΘsa" + bar,
              Blanks(35) + "Pd",
              "",
              "NOTE: Dravenholt's Technical Report TRB# 51-3307, 'Determining the Thermal",
              "      Performance of Extruded Heat Sinks' provides more information on and",
              "      examples of these basic formulas.  This report is available upon request",
              "      from either your local representative or the factory."});
  console.SetColor(color::kBlinkPrompt);
  // The prompt follows the text instead of going to a fixed row, so rows added above push it down.
  console.PrintLine();
  console.Print(kContinue);
  console.WaitAnyKey();
  return Go(ScreenId::MethodMenu);
}

}  // namespace heatsink
