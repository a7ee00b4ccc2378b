// The first screen of the interface dialog: the list of case styles.
#include <string>

#include "console/number_format.h"
#include "interface/interface_screens.h"
#include "interface/interface_tables.h"

namespace heatsink {

Next CaseStyleMenu(Session& session) {
  Console& console = session.console;
  console.SetColor(color::kText);
  console.ClearScreen();
  console.SetColor(color::kHighlight);
  console.CenterText("Determining Interface Thermal Resistance", 1);
  console.SetColor(color::kText);

  const auto styles = CaseStyles();
  const int entries = static_cast<int>(styles.size()) + 1;
  for (int i = 1; i <= entries; ++i) {
    const std::string_view label = i <= static_cast<int>(styles.size())
                                       ? styles[static_cast<std::size_t>(i - 1)].menu_label
                                       : kOtherCaseStylesLabel;
    console.MoveCursor(2 + 2 * i, 31);
    const std::string key = FormatNumber(static_cast<float>(i)) + " ";  // as PrintNumber shows it
    console.PrintLine({{"["}, {key, color::kHighlight}, {"] ", color::kText}, {label}});
  }
  console.SetColor(color::kBlinkPrompt);
  console.MoveCursor(18, 30);
  console.PrintLine("Select case style:");
  console.SetColor(color::kText);

  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (const CaseStyleEntry* style = FindCaseStyle(key[0] - '0'))
      return Go(ScreenId::InterfaceTableScreen, style->case_style);
    if (key == "7") return Go(ScreenId::OtherCaseStylesScreen);
  }
}

}  // namespace heatsink
