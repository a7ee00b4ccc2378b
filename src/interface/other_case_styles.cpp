// Guidance for packages without an interface table of their own, leading to
// the nearest table or back to the method menu.
#include <string>
#include <vector>

#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "flow/menu_rows.h"
#include "interface/interface_screens.h"

namespace heatsink {
namespace {

// The package families stand out as highlights; numbers and body texts are plain.
constexpr ColorSetting kHeading = color::kHighlight;
constexpr ColorSetting kBody = color::kText;

// Whether the line ends behind a row's pieces.
enum class RowEnd { LineEnd, RunsOn };

struct GuideRow {
  std::vector<Piece> pieces;
  RowEnd end = RowEnd::LineEnd;
};

// One package family: the key its first row shows as "[k] ", its rows as
// printed, and where its key leads (the nearest table, or the method menu
// for families that need none).
struct GuideOption {
  char key;
  std::vector<GuideRow> rows;
  ScreenId screen;
  ScreenPayload payload;
};

// Screen rows 2 to 18, one option after the other.
const std::vector<GuideOption>& GuideOptions() {
  static const std::vector<GuideOption> options = {
      {'1',
       {{{{"[1] ", kBody},
          {"TO-202:", kHeading},
          {"          Use TO-220 interface data as a close aprroximation.", kBody}}}},
       ScreenId::InterfaceTableScreen,
       CaseStyle::TO220},
      {'2',
       {{{{"[2] ", kBody},
          {"SGS Multi-watt:", kHeading},
          {"  Use TO-218 interface data as a close approximation.", kBody}}}},
       ScreenId::InterfaceTableScreen,
       CaseStyle::TO218},
      {'3',
       {{{{"[3] ", kBody},
          {"Sprague 12-lead SIP or other SIP with (2) two mounting tabs:", kHeading}}},
        {{{"    Use TO-3 or TO-66 interface data depending upon the size of the SIP.", kBody}}}},
       ScreenId::InterfaceTableScreen,
       CaseStyle::TO3},
      {'4',
       {{{{"[4] ", kBody},
          {"TO-5, TO-8, TO-18, TO-92, TO-237 and DIP:", kHeading},
          {"  The thermal resistance of", kBody}}},
        {{{"    Dravenholt heat sinks that are designed for these case styles are", kBody}}},
        {{{"    reported in case-to-ambient terms, either ", kBody},
          {"⌂", kBody},
          {"T or ", kBody},
          {"RΘca", kBody},
          {". Since the ", kBody},
          {"RΘca", kBody}}},
        {{{"    already includes the ", kBody},
          {"RΘcs", kBody},
          {", the user does not have to determine a value", kBody}}},
        {{{"    for the interface resistance.", kBody}}}},
       ScreenId::MethodMenu,
       {}},
      {'5',
       {{{{"[5] ", kBody},
          {"Bridge Rectifier:", kHeading},
          {" Use DO-4 data if the attachment is a 10-32 screw or", kBody}}},
        {{{"    stud.  Use values closer to TO-220 data if the stud is smaller.", kBody}}}},
       ScreenId::InterfaceTableScreen,
       CaseStyle::DO4},
      {'6',
       {// The body does not fit behind this heading and starts the next row itself.
        {{{"[6] ", kBody},
          {"Leadless Chip Carriers (LCC), Pin Grid Arrays (PGA), and other packages:", kHeading}},
         RowEnd::RunsOn},
        {{{"    for Gate Arrays and VLSI devices:  The interface thermal resistance is", kBody}}},
        {{{"    dependant upon the the type of adhesive, if needed, and the area of contact.",
           kBody}}},
        {{{"    Dravenholt's data on this subject, RΘcs, is available in technical reports. ",
           kBody}}},
        {{{"    Some of these reports give the RΘja for these packages with various heat", kBody}}},
        {{{"    sinks. Contact Dravenholt for this information.", kBody}}}},
       ScreenId::MethodMenu,
       {}},
  };
  return options;
}

void PrintGuideRow(Console& console, const GuideRow& row) {
  console.Print(row.pieces);
  console.SetColor(kBody);
  if (row.end == RowEnd::LineEnd) console.PrintLine();
}

}  // namespace

Next OtherCaseStylesScreen(Session& session) {
  Console& console = session.console;
  console.SetColor(color::kText);
  console.ClearScreen();
  console.SetColor(color::kHighlight);
  console.CenterText("Interface Thermal Resistance Values For Other Case Styles", 1);
  for (const GuideOption& option : GuideOptions())
    for (const GuideRow& row : option.rows) PrintGuideRow(console, row);
  console.SetColor(color::kBlinkPrompt);
  console.MoveCursor(23, 1);
  console.Print("Select device application:");
  console.SetColor(color::kText);

  const GuideOption& chosen = ReadMenuChoice(console, GuideOptions());
  return Go(chosen.screen, chosen.payload);
}

}  // namespace heatsink
