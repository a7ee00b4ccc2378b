// Every key the method menu shows leads where its option says, and the
// keys it does not show do nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc/calc_screens.h"
#include "calc/methods.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

// One row of the table below: `key` goes to the harness, `shown` is looked for at the start of a
// screen row, and `next` is what MethodMenu must return.
struct MenuKey {
  std::string_view key;    // as typed
  std::string_view shown;  // the option's row as the menu shows it, from "["
  Next next;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter by its key.
void PrintTo(const MenuKey& k, std::ostream* out) { *out << "key " << k.key; }

// The row that starts with the text, or 0.
int RowStartingWith(const test::Harness& h, std::string_view text) {
  // Rows count from 1, which leaves 0 free to mean that no row matched.
  for (int row = 1; row <= Screen::kRows; ++row)
    if (h.Row(row).starts_with(text)) return row;
  return 0;
}

class MethodMenuKey : public ::testing::TestWithParam<MenuKey> {};

TEST_P(MethodMenuKey, LeadsToTheScreenOfTheOptionItIsShownWith) {
  test::Harness h;
  h.Type(GetParam().key);
  EXPECT_EQ(MethodMenu(h.session), GetParam().next);
  EXPECT_NE(RowStartingWith(h, GetParam().shown), 0) << h.Text();
  // Options 5, 6 and X carry no method in their Next, so the payload is empty for them and the
  // session's Method must still be 0.
  if (const std::optional<Method> method = GetParam().next.Payload<Method>())
    EXPECT_EQ(h.session.calc.Method, MethodValue(*method));
  else
    EXPECT_EQ(h.session.calc.Method, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MethodMenuKey,
    ::testing::Values(MenuKey{"1", "[ 1 ] Method A", Go(ScreenId::LoadFirstPrompt, Method::A)},
                      MenuKey{"2", "[ 2 ] Method B", Go(ScreenId::LoadFirstPrompt, Method::B)},
                      MenuKey{"3", "[ 3 ] Method C", Go(ScreenId::LoadFirstPrompt, Method::C)},
                      MenuKey{"4", "[ 4 ] Method D", Go(ScreenId::LoadFirstPrompt, Method::D)},
                      MenuKey{"5", "[ 5 ] Interface data information", Go(ScreenId::CaseStyleMenu)},
                      MenuKey{"6", "[ 6 ] Review previous screen", Go(ScreenId::EquationSummary)},
                      MenuKey{"X", "[ X ] Exit to main menu", Go(ScreenId::MainMenu)},
                      MenuKey{"x", "[ X ] Exit to main menu", Go(ScreenId::MainMenu)}));

TEST(MethodMenu, KeysItDoesNotShowAreIgnored) {
  test::Harness h;
  test::Harness plain;
  // Only the closing 5 is an option; 0 and 7 lie just outside the digits 1 to 6. The second
  // harness gets the 5 alone, so equal dumps mean the ignored keys left no trace there.
  h.Type("07Ae{Esc}{F1}\r5");
  plain.Type("5");
  EXPECT_EQ(MethodMenu(h.session), Go(ScreenId::CaseStyleMenu));
  EXPECT_EQ(MethodMenu(plain.session), Go(ScreenId::CaseStyleMenu));
  EXPECT_EQ(h.Dump(), plain.Dump());
}

}  // namespace
}  // namespace heatsink
