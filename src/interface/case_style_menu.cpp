// The first screen of the interface dialog: the list of case styles.
#include <string>

#include "console/cp437_text.h"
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
    console.PrintText("[", false);
    console.SetColor(color::kHighlight);
    console.PrintNumber(static_cast<float>(i), false);
    console.SetColor(color::kText);
    console.PrintText("] ", false);
    console.PrintText(Cp437(label), true);
  }
  console.SetColor(color::kBlinkPrompt);
  console.MoveCursor(18, 30);
  console.PrintText("Select case style:", true);
  console.SetColor(color::kText);

  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key[0] >= '1' && key[0] <= '6') return Go(ScreenId::InterfaceTableScreen, key[0] - '0');
    if (key == "7") return Go(ScreenId::OtherCaseStylesScreen);
  }
}

}  // namespace heatsink
