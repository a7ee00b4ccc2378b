// One interface table: the frame, the rows of the case style, the choice of
// a material and the compound, and the confirmation of the value.
#include "interface/table_screen.h"

#include <initializer_list>
#include <string>

#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "flow/menu_rows.h"
#include "interface/interface_screens.h"

namespace heatsink {
namespace {

// The frame's empty cells hold code 0, not a blank.
constexpr std::string_view kEmpty("\0", 1);

struct Run {
  std::string_view utf8;
  int count = 1;
};

// One frame row: runs of glyphs, each repeated count times.
std::string FrameRow(std::initializer_list<Run> runs) {
  std::string codes;
  for (const Run& run : runs) {
    // The glyph is converted once and then repeated. The counts must add up to the frame's width
    // of 79: the top row is 1 + 49 + 1 + 27 + 1, a three-column row 1 + 49 + 1 + 13 + 1 + 13 + 1.
    const std::string glyph = Cp437(run.utf8);
    for (int i = 0; i < run.count; ++i) codes.append(glyph);
  }
  return codes;
}

struct PlacedText {
  int row;
  int column;
  std::string_view utf8;
};

// These go into the empty cells of rows 4 and 5, between the bars at columns 1, 51, 65 and 79.
// INSULATING, for example, fills columns 20 to 29.
constexpr PlacedText kColumnTitles[] = {
    {4, 20, "INSULATING"}, {4, 53, "w/o THERMAL"}, {4, 67, "w/ Thermal"},
    {5, 21, "MATERIAL"},   {5, 54, "Compound"},    {5, 68, "Compound"},
};

// 79 blanks, so that the cursor stays on the row.
void BlankRow79(Console& console, int row) {
  BlankRow(console, row, Screen::kCols - 1);
  console.MoveCursor(row, 1);
}

// The text must already be in code page 437, since nothing is converted here. PrintLine leaves the
// cursor at the start of the next row, which DrawTable counts on for the frame's bottom edge.
void PrintAt(Console& console, int row, int column, std::string_view codes) {
  console.MoveCursor(row, column);
  console.PrintLine(codes);
}

void DrawMaterialRow(Console& console, int screen_row, int position, const MaterialRow& material) {
  const std::string bar = Cp437("║");
  const std::string letter = {' ', RowLetter(position), ' '};
  console.MoveCursor(screen_row, 1);
  console.PrintLine(
      {{"║"}, {"["}, {letter, color::kHighlight}, {"] ", color::kText}, {material.Name}});
  // Names differ in length, so the bars and values go to fixed columns instead of following the
  // name. The name starts at column 8; past 43 characters the bar at column 51 would overwrite it.
  PrintAt(console, screen_row, 51, bar);
  PrintAt(console, screen_row, 57, material.WithoutCompound);
  PrintAt(console, screen_row, 65, bar);
  PrintAt(console, screen_row, 71, material.WithCompound);
  PrintAt(console, screen_row, Screen::kCols - 1, bar);
}

// The compound question stands on its row, behind the material prompt.
void AskCompound(Console& console, InterfaceDialogMemory& dialog) {
  BlankRow79(console, kCompoundRow);
  console.MoveCursor(kCompoundRow, 19);
  console.Print({{"["},
                 {" 1 ", color::kHighlight},
                 {"] without [", color::kText},
                 {" 2 ", color::kHighlight},
                 {"] with Thermal compound", color::kText}});
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "1" || key == "2") {
      // The digit's code less that of '0' is the answer, so '2' gives 50 - 48 = 2. ChosenValue
      // later reads 1 as without compound.
      dialog.compound_choice = key[0] - '0';
      return;
    }
  }
}

}  // namespace

void DrawTableHeader(Console& console, std::string_view heading_name) {
  console.ClearScreen();
  for (const std::string& row : {
           FrameRow({{"╔"}, {"═", 49}, {"╦"}, {"═", 27}, {"╗"}}),
           FrameRow({{"║"},
                     {"          INTERFACE DATA TABLE FOR               "},
                     {"║"},
                     {kEmpty, 27},
                     {"║"}}),
           FrameRow({{"╠"}, {"═", 49}, {"╬"}, {"═", 13}, {"╦"}, {"═", 13}, {"╣"}}),
           FrameRow({{"║"}, {kEmpty, 49}, {"║"}, {kEmpty, 13}, {"║"}, {kEmpty, 13}, {"║"}}),
           FrameRow({{"║"}, {kEmpty, 49}, {"║"}, {kEmpty, 13}, {"║"}, {kEmpty, 13}, {"║"}}),
           FrameRow({{"╠"}, {"═", 49}, {"╬"}, {"═", 13}, {"╬"}, {"═", 13}, {"╣"}}),
       }) {
    console.PrintLine(row);
  }
  // The frame must be drawn first, since the names are written over its cells. The fixed text in
  // row 2 ends at column 35, so the heading name follows after one blank and has 14 cells before
  // the bar at column 51.
  PrintAt(console, 2, 37, Cp437(heading_name));
  PrintAt(console, 2, 62, Cp437("RΘcs°C/W"));
  for (const PlacedText& title : kColumnTitles)
    PrintAt(console, title.row, title.column, Cp437(title.utf8));
}

int ChooseMaterial(Console& console, const CaseStyleEntry& style, InterfaceDialogMemory& dialog) {
  BlankRow79(console, kMaterialPromptRow);
  console.SetColor(color::kBlinkPrompt);
  console.CenterText("Select interface material", kMaterialPromptRow);
  console.SetColor(color::kText);

  const int rows = static_cast<int>(style.table.size());
  int position = 0;
  while (position == 0) {
    const int letter = static_cast<unsigned char>(console.ReadChoiceKey()[0]);
    // Only capitals from 'A' up to the last row's letter count: with 5 rows 'C' gives 67 - 65 + 1
    // = 3, while 'F' is ignored and the loop reads on. The table needs at least one row, or no key
    // could end the loop.
    if (letter >= 'A' && letter < 'A' + rows) position = letter - 'A' + 1;
  }
  // Position counts from 1, the table from 0. Where the question is skipped, compound_choice keeps
  // its earlier answer.
  if (!IsNotAvailableRow(style.table[static_cast<std::size_t>(position - 1)]))
    AskCompound(console, dialog);
  return position;
}

namespace {

// The whole table of a case style, with the notes below it.
void DrawTable(Console& console, const CaseStyleEntry& style) {
  console.SetColor(color::kText);
  DrawTableHeader(console, style.heading_name);
  for (std::size_t i = 0; i < style.table.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    // Position 1 lands on screen row 7, right under the six rows of the header.
    DrawMaterialRow(console, 6 + position, position, style.table[i]);
  }
  console.PrintLine(FrameRow({{"╚"}, {"═", 49}, {"╩"}, {"═", 13}, {"╩"}, {"═", 13}, {"╝"}}));
  console.SetColor(color::kHighlight);
  console.CenterText("(ALL INTERFACE VALUES ARE BASED ON SCREW TORQUE @ 6 in-lbs)",
                     console.CursorRow());
  console.SetColor(color::kText);
  console.PrintLine(
      "***Grafoil is not an insulator, it is a substitute for thermal joint compound***");
}

// A row without a with-compound value always gives its without value,
// whatever an earlier use of the dialog answered.
float ChosenValue(const MaterialRow& material, const InterfaceDialogMemory& dialog) {
  if (IsNotAvailableRow(material) || dialog.compound_choice == 1) return WithoutValue(material);
  return WithValue(material);
}

}  // namespace

Next InterfaceTableScreen(Session& session, CaseStyle case_style) {
  const CaseStyleEntry* style = FindCaseStyle(CaseStyleNumber(case_style));
  // An unknown case style goes back before anything is drawn or stored.
  if (style == nullptr) return Go(ScreenId::MethodMenu);
  Console& console = session.console;
  session.dialog.case_style = case_style;
  DrawTable(console, *style);

  const int position = ChooseMaterial(console, *style, session.dialog);
  const MaterialRow& material = style->table[static_cast<std::size_t>(position - 1)];
  float& rcs = session.calc.InterfaceRcs;
  // The value reaches session.calc before the user confirms it, and a no does not take it back.
  // Only a yes copies it to the Rcs entry.
  rcs = ChosenValue(material, session.dialog);

  // The TO-3 table has always set its confirmation one row lower.
  if (style->case_style == CaseStyle::TO3) console.PrintLine();
  console.PrintLine("You have selected to use:");
  console.Print(Cp437(material.Name));
  console.Print(" ");
  console.Print(Labels().Rcs);
  console.Print("=");
  console.PrintNumber(rcs);
  console.Print("Is this correct (Y/N)");

  // A no starts this screen again for the same case style, with a fresh table and a new choice.
  if (!ReadYesNo(console)) return Go(ScreenId::InterfaceTableScreen, case_style);
  session.entries.Rcs.field_value = rcs;
  return Go(ScreenId::MethodMenu);
}

}  // namespace heatsink
