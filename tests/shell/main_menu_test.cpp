// Every key the main menu shows leads where its option says.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/shell_screens.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

// The views point at string literals, which live as long as the program, so the cases can be
// copied freely.
struct MenuKey {
  std::string_view key;    // as typed
  std::string_view shown;  // the option's title as the menu shows it
  Next next;
};

void PrintTo(const MenuKey& k, std::ostream* out) { *out << "key " << k.key; }

class MainMenuKey : public ::testing::TestWithParam<MenuKey> {};

TEST_P(MainMenuKey, LeadsToTheScreenOfTheOptionItIsShownWith) {
  test::Harness h;
  // Replaces the search for the selector with a fixed answer, so the result of key 2 does not
  // depend on what is installed on the machine.
  h.session.find_selector = [] { return std::string("/found/selector"); };
  h.Type(GetParam().key);
  EXPECT_EQ(MainMenu(h.session), GetParam().next);
  bool shown = false;
  // Compares the whole row: ten spaces, then the title and nothing after it. This ties the key's
  // destination to the text shown for it, and a reworded option fails too.
  for (int row = 1; row <= Screen::kRows; ++row)
    shown = shown || h.Row(row) == std::string(10, ' ').append(GetParam().shown);
  EXPECT_TRUE(shown) << h.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenuKey,
    ::testing::Values(MenuKey{"1", "[ 1 ]  Thermal Performance Calculations",
                              Go(ScreenId::ExplanationPrompt)},
                      MenuKey{"2", "[ 2 ]  Heatsink Selection", Go(ScreenId::HandOver)},
                      MenuKey{"X", "[ X ]  Exit to SYSTEM", Go(ScreenId::Exit, ExitStatus{0})},
                      MenuKey{"x", "[ X ]  Exit to SYSTEM", Go(ScreenId::Exit, ExitStatus{0})}));

TEST(MainMenu, TheFoundSelectorIsTheOneHandedOver) {
  test::Harness h;
  h.session.find_selector = [] { return std::string("/found/selector"); };
  h.Type("2");
  ASSERT_EQ(MainMenu(h.session), Go(ScreenId::HandOver));
  // MainMenu returns only HandOver, without a path; the path travels in the session.
  EXPECT_EQ(h.session.selector_path, "/found/selector");
}

}  // namespace
}  // namespace heatsink
