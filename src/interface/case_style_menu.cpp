// The first screen of the interface dialog: the list of case styles, each
// leading to its table, and the other case styles.
#include <string>
#include <vector>

#include "flow/menu_rows.h"
#include "interface/interface_screens.h"
#include "interface/interface_tables.h"

namespace heatsink {
namespace {

struct CaseStyleMenuRow {
  char key;
  std::string_view label;  // as listed
  ScreenId screen;
  ScreenPayload payload;
};

// The six tables in menu order, each under its case style's number, then the
// other case styles under the next number.
const std::vector<CaseStyleMenuRow>& MenuRows() {
  static const std::vector<CaseStyleMenuRow> rows = [] {
    std::vector<CaseStyleMenuRow> made;
    for (const CaseStyleEntry& style : CaseStyles()) {
      const char key = static_cast<char>('0' + CaseStyleNumber(style.case_style));
      made.push_back({key, style.menu_label, ScreenId::InterfaceTableScreen, style.case_style});
    }
    const char other_key = static_cast<char>(made.back().key + 1);
    made.push_back({other_key, kOtherCaseStylesLabel, ScreenId::OtherCaseStylesScreen, {}});
    return made;
  }();
  return rows;
}

}  // namespace

Next CaseStyleMenu(Session& session) {
  Console& console = session.console;
  console.SetColor(color::kText);
  console.ClearScreen();
  console.SetColor(color::kHighlight);
  console.CenterText("Determining Interface Thermal Resistance", 1);
  console.SetColor(color::kText);

  int row = 2;
  for (const CaseStyleMenuRow& option : MenuRows()) {
    row += 2;
    console.MoveCursor(row, 31);
    const std::string key = ShownKey(option.key);
    console.PrintLine({{"["}, {key, color::kHighlight}, {"] ", color::kText}, {option.label}});
  }
  console.SetColor(color::kBlinkPrompt);
  console.MoveCursor(18, 30);
  console.PrintLine("Select case style:");
  console.SetColor(color::kText);

  const CaseStyleMenuRow& chosen = ReadMenuChoice(console, MenuRows());
  return Go(chosen.screen, chosen.payload);
}

}  // namespace heatsink
