// Every key the case-style menu and the other case styles screen show leads
// to the table or screen of the option it is shown with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "interface/interface_screens.h"
#include "interface/interface_tables.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

// One key of a menu and the step its screen function must return for it: a screen and, for a
// table, the case style to show.
struct MenuKey {
  std::string_view key;  // as typed
  Next next;
};

// GoogleTest finds this by its name and namespace and uses it to describe the parameter in failure
// messages.
void PrintTo(const MenuKey& k, std::ostream* out) { *out << "key " << k.key; }

class CaseStyleMenuKey : public ::testing::TestWithParam<MenuKey> {};

// Ties the two halves of a menu line together: the key's destination and the label printed beside
// that key. Changing one without the other fails here.
TEST_P(CaseStyleMenuKey, OpensTheTableItIsListedWith) {
  test::Harness h;
  h.Type(GetParam().key);
  // Called directly rather than through the screen loop, so the next screen is returned but not
  // drawn and the menu stays readable.
  EXPECT_EQ(CaseStyleMenu(h.session), GetParam().next);
  // Option k is on row 2 + 2k, column 31.
  const int k = GetParam().key[0] - '0';
  // Null for key 7, which has no table of its own; the label for other styles is expected then.
  const CaseStyleEntry* style = FindCaseStyle(k);
  std::string shown = "[ ";
  shown.append(GetParam().key).append(" ] ");
  shown.append(style != nullptr ? style->menu_label : kOtherCaseStylesLabel);
  // Column 31 is index 30. For key 4 this reads row 10 and expects "[ 4 ] TO-220".
  EXPECT_EQ(h.Row(2 + 2 * k).substr(30), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CaseStyleMenuKey,
    ::testing::Values(MenuKey{"1", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO3)},
                      MenuKey{"2", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO66)},
                      MenuKey{"3", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO218)},
                      MenuKey{"4", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO220)},
                      MenuKey{"5", Go(ScreenId::InterfaceTableScreen, CaseStyle::DO4)},
                      MenuKey{"6", Go(ScreenId::InterfaceTableScreen, CaseStyle::DO5)},
                      MenuKey{"7", Go(ScreenId::OtherCaseStylesScreen)}));

class OtherCaseStylesKey : public ::testing::TestWithParam<MenuKey> {};

// Checks the destination, then that the key is shown once. No fixed row is assumed, unlike in the
// test above.
TEST_P(OtherCaseStylesKey, LeadsWhereItsFamilySays) {
  test::Harness h;
  h.Type(GetParam().key);
  EXPECT_EQ(OtherCaseStylesScreen(h.session), GetParam().next);
  // This screen prints its keys without blanks inside the brackets.
  std::string shown = "[";
  shown.append(GetParam().key).append("] ");
  int rows = 0;
  // A count of 0 means the key works but is not shown, and 2 that it is offered twice.
  for (int row = 1; row <= Screen::kRows; ++row) rows += h.Row(row).starts_with(shown) ? 1 : 0;
  EXPECT_EQ(rows, 1) << h.Text();
}

// Keys 4 and 6 return to the method menu without a case style, since they have no table to open.
INSTANTIATE_TEST_SUITE_P(
    Keys, OtherCaseStylesKey,
    ::testing::Values(MenuKey{"1", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO220)},
                      MenuKey{"2", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO218)},
                      MenuKey{"3", Go(ScreenId::InterfaceTableScreen, CaseStyle::TO3)},
                      MenuKey{"4", Go(ScreenId::MethodMenu)},
                      MenuKey{"5", Go(ScreenId::InterfaceTableScreen, CaseStyle::DO4)},
                      MenuKey{"6", Go(ScreenId::MethodMenu)}));

}  // namespace
}  // namespace heatsink
