/*
 * Runs the start screens, menus and break handling from scripted keys and checks the screen left
 * behind, the ending and the session's values. A Harness feeds the keys to the program loop; Run
 * gives an empty result when the keys run out first and an Ending when the program finishes.
 * Expected pictures come from fixtures or from a second Harness driven another way. Further tests
 * check the selector file before a handover, and that long use leaves stack and heap flat.
 */
#include "shell/shell_screens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "support/heap_counter.h"
#include "support/temp_dir.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

using test::Harness;

// Each road stops when its keys run out, with the screen left as the user sees it.
struct ScreenCase {
  const char* name;
  const char* keys;  // from the start of the system
};

// Names the case in test lists (ctest shows the printed value, not the raw bytes).
void PrintTo(const ScreenCase& screen_case, std::ostream* out) { *out << screen_case.name; }

class ShellScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ShellScreens, MatchesExpectedDump) {
  Harness h;
  // False means the program was still waiting for a key, so the dump shows a screen at rest and
  // not one after an ending.
  EXPECT_FALSE(h.Run(Go(ScreenId::MakerScreen), GetParam().keys));
  test::ExpectMatchesFixture(h.Dump(), std::string("shell_") + GetParam().name + ".txt");
}

// Each road repeats the keys of the one before and adds its own: two keys pass the opening
// screens, 1 picks the calculations, and y or n answers the offer of an explanation.
INSTANTIATE_TEST_SUITE_P(
    Roads, ShellScreens,
    ::testing::Values(ScreenCase{"maker_screen", ""}, ScreenCase{"purpose_screen", " "},
                      ScreenCase{"main_menu", "  "}, ScreenCase{"explanation_prompt", "  1"},
                      ScreenCase{"tutorial_page1", "  1y"}, ScreenCase{"tutorial_page2", "  1y "},
                      ScreenCase{"tutorial_page3", "  1y  "},
                      ScreenCase{"equation_summary", "  1y   "},
                      ScreenCase{"method_menu", "  1n "}));

TEST(MainMenu, PromptAndBoxPlaces) {
  Harness h;
  h.Run(Go(ScreenId::MainMenu));
  EXPECT_EQ(h.Cells(24, 30, 22), "SELECT DESIRED OPTION ");
  // Each entry is a column range, then foreground/background, with a star for the flag that is the
  // third field of Attr. The 22 characters of the prompt fill columns 30 to 51.
  EXPECT_EQ(h.screen().DumpRowAttrs(24), "1-29 0/7, 30-51 4/7*, 52-79 0/7, 80-80 1/7");
  EXPECT_EQ(h.Cells(3, 32, 17), "╔═══════════════╗");
  EXPECT_EQ(h.Cells(8, 13, 1), "┴");
  EXPECT_EQ(h.screen().DumpRowAttrs(7), "1-11 0/7, 12-14 15/4, 15-49 0/7, 50-80 1/7");
}

TEST(MainMenu, KeysItDoesNotOfferChangeNothing) {
  Harness h;
  h.Run(Go(ScreenId::MainMenu));
  const std::string before = h.Dump();
  Harness again;
  // In a C++ literal \x03 takes in any hex digits that follow it. The y after it is not one, so it
  // stays a key of its own.
  again.Run(Go(ScreenId::MainMenu), "3\r{Esc}{Up}{F1}{AltA}{Del}{Ins}\x03y");
  EXPECT_EQ(again.Dump(), before);
}

TEST(MainMenu, XEndsWithStatusZeroAndLeavesTheMenu) {
  for (const char* key : {"X", "x"}) {
    Harness h;
    const auto ending = h.Run(Go(ScreenId::MainMenu), key);
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(ending->exit_status, 0);
    EXPECT_EQ(h.Row(22), "          [ X ]  Exit to SYSTEM");
  }
}

// After 1y, three dots turn the tutorial pages and the fourth leaves the summary. The three pages
// are one screen to the loop, so EquationTutorial is recorded once. The last x ends the program
// without a further screen being recorded.
TEST(Roads, YGoesThroughThreePagesNThroughNone) {
  std::vector<ScreenId> seen;
  auto record = [&](const Next& next) { seen.push_back(next.id); };
  Harness h;
  h.Type(
      "1y...."
      "x"
      "1n."
      "6."
      "x");
  try {
    RunProgram(h.session, Go(ScreenId::MainMenu), record);
  } catch (const TerminalEnded&) {
  }
  const std::vector<ScreenId> expected = {
      ScreenId::MainMenu,          ScreenId::ExplanationPrompt, ScreenId::EquationTutorial,
      ScreenId::EquationSummary,   ScreenId::MethodMenu,        ScreenId::MainMenu,
      ScreenId::ExplanationPrompt, ScreenId::EquationSummary,   ScreenId::MethodMenu,
      ScreenId::EquationSummary,   ScreenId::MethodMenu,        ScreenId::MainMenu};
  EXPECT_EQ(seen, expected);
}

TEST(MethodMenu, ResetsOnEntryAndIgnoresOtherKeys) {
  Harness h;
  CalcState& c = h.session.calc;
  // Filled by position with values that are not zero where a reset is expected, so a cleared field
  // can be told from a kept one. Tc, Rca, Method and InterfaceRcs must come through unchanged.
  c = CalcState{1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 0.5f, 0};
  h.Run(Go(ScreenId::MethodMenu), "70\r{Left}");
  EXPECT_EQ(c.PreEntry, 1);
  for (float v : {c.Rsa, c.Ta, c.Tj, c.Ts, c.Rcs, c.Pd, c.Rjc}) EXPECT_EQ(v, 0);
  EXPECT_EQ(c.Tc, 3);
  EXPECT_EQ(c.Rca, 9);
  EXPECT_EQ(c.Method, 2);
  EXPECT_EQ(c.InterfaceRcs, 0.5f);
  EXPECT_EQ(h.Row(16), "[ X ] Exit to main menu");
}

TEST(MethodMenu, LowerCaseXGoesBackToTheSameMainMenu) {
  Harness first;
  first.Run(Go(ScreenId::MainMenu));
  Harness h;
  // Set before the trip through the menus to show that passing the method menu does not clear it.
  h.session.calc.InterfaceRcs = 2.2f;
  h.Run(Go(ScreenId::MainMenu), "1n.x");
  EXPECT_EQ(h.Dump(), first.Dump());
  EXPECT_EQ(h.session.calc.InterfaceRcs, 2.2f);
}

// Gives each test its own directory and a selector path inside it. The file does not exist until
// MakeSelector is called.
class SelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    h.session.selector_path = (dir_.path() / "selector").string();
  }
  void MakeSelector(mode_t mode) {
    std::ofstream(h.session.selector_path) << "#!/bin/sh\n";
    ::chmod(h.session.selector_path.c_str(), mode);
  }

  test::TempDir dir_{"heatsink-selector"};
  Harness h;
};

TEST_F(SelectorTest, MissingSelectorPrintsTheNoticeWhateverTheHandler) {
  for (HandlerKind kind : {HandlerKind::None, HandlerKind::Trap, HandlerKind::Screen}) {
    // A new harness for each kind, so that a handler set in one pass is not still in force in the
    // next.
    Harness menu;
    menu.session.selector_path = h.session.selector_path;
    if (kind == HandlerKind::Trap) menu.session.errors.SetErrorTrap();
    if (kind == HandlerKind::Screen) menu.session.errors.SetScreenHandler(1);
    EXPECT_FALSE(menu.Run(Go(ScreenId::MainMenu), "2"));
    // Behind the prompt on row 24; the line end there scrolled the window.
    EXPECT_EQ(menu.Row(23),
              std::string(29, ' ') + "SELECT DESIRED OPTION YOU ARE IN ERROR..PLEASE REDO");
    EXPECT_EQ(menu.Row(22), "");
    EXPECT_EQ(menu.Cells(1, 1, 3), "▀▀▀");
    // Column 63 is the E of ERROR: 29 spaces, 22 characters of prompt and the 11 of "YOU ARE IN "
    // come before it.
    EXPECT_EQ(menu.screen().At(23, 63).attr, (Attr{15, 0, true}));
    // The same harness goes on, showing that the menu still works after the notice and that the
    // error does not change the exit status.
    const auto ending = menu.Run(Go(ScreenId::MainMenu), "x");
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->exit_status, 0);
  }
}

TEST_F(SelectorTest, NotExecutableIsRefusedAndAnExecutableOneIsHandedOver) {
  MakeSelector(0644);
  EXPECT_THROW(CheckSelector(h.session.selector_path), RunTimeError);
  MakeSelector(0755);
  const auto ending = h.Run(Go(ScreenId::MainMenu), "2");
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->kind, Ending::Kind::HandOver);
  // The line end on row 24 moved rows 1-24 up by one.
  EXPECT_EQ(h.Cells(23, 30, 21), "SELECT DESIRED OPTION");
}

TEST(SelectorCheck, ErrorNumbers) {
  auto number = [](const std::string& path) {
    try {
      CheckSelector(path);
    } catch (const RunTimeError& e) {
      return e.number();
    }
    // Reached when nothing was thrown, so a path that is accepted shows up as number 0 and fails
    // the comparison.
    return 0;
  };
  EXPECT_EQ(number("/nonexistent-dir/selector"), error::kFileNotFound);
  EXPECT_EQ(number("/tmp"), error::kPathFileAccessError);
  // At 5000 characters the name is longer than Linux accepts for a path, which has its own error
  // number.
  EXPECT_EQ(number(std::string(5000, 'a')), error::kBadFileName);
}

// Passing through the menus forever must not pile anything up: the stack at
// every key read stays within the depths of the first round, and the heap
// does not grow.
TEST(ScreenLoop, StackAndMemoryStayFlat) {
  Harness h;
  constexpr int kRounds = 100000;
  // The keys 1, n, . and x make one full round from the main menu back to it, each taken by one
  // read.
  constexpr int kReadsPerRound = 4;
  for (int i = 0; i < kRounds; ++i) h.Type("1n.x");
  std::uintptr_t first_low = UINTPTR_MAX, first_high = 0, low = UINTPTR_MAX, high = 0;
  std::size_t heap_after_first_rounds = 0;
  int reads = 0;
  h.terminal.OnRead([&] {
    // The address of a local variable stands for the depth of the stack at this read. It is
    // volatile so that the compiler keeps it in memory.
    volatile char marker = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(&marker);
    // The first round sets the allowed range. If each screen called the next instead of returning,
    // later addresses would leave it.
    if (reads < kReadsPerRound) {
      first_low = std::min(first_low, here);
      first_high = std::max(first_high, here);
    }
    low = std::min(low, here);
    high = std::max(high, here);
    // Measured after 1000 rounds, when buffers have reached their working size; the other 99,000
    // may add less than 4096 bytes.
    if (++reads == 1000 * kReadsPerRound) heap_after_first_rounds = test::LiveHeapBytes();
  });
  EXPECT_FALSE(h.Run(Go(ScreenId::MainMenu)));
  // The extra read is the last one, which finds no key left and ends the run.
  EXPECT_EQ(reads, kRounds * kReadsPerRound + 1);
  EXPECT_EQ(low, first_low);
  EXPECT_EQ(high, first_high);
  EXPECT_LT(test::LiveHeapBytes(), heap_after_first_rounds + 4096);
  EXPECT_EQ(h.Row(24).substr(29), "SELECT DESIRED OPTION");
}

}  // namespace
}  // namespace heatsink

namespace heatsink {
namespace {

TEST(Break, CtrlCAtAValuePromptEndsWithTheReport) {
  Harness h;
  // The k is typed ahead of the report. Without this setting, a discard of waiting input at the
  // break could drop it, and nothing would answer the closing prompt.
  h.terminal.KeepTypeAheadOnDiscard(true);
  const auto ending = h.Run(Go(ScreenId::MethodMenu), "1n12\x03k");
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->kind, Ending::Kind::Exit);
  EXPECT_NE(ending->exit_status, 0);
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 0 >? 12*Break*");
  EXPECT_EQ(h.Row(10), "Hit any key to return to system");
}

TEST(Break, CtrlCAtAMenuDoesNothing) {
  Harness h;
  h.Run(Go(ScreenId::MethodMenu), "\x03");
  EXPECT_EQ(h.Row(16), "[ X ] Exit to main menu");
  // Run again on the same harness. The empty result shows that the menu was still waiting after
  // Ctrl-C.
  EXPECT_FALSE(h.Run(Go(ScreenId::MainMenu), "\x03"));
  EXPECT_EQ(h.Row(22), "          [ X ]  Exit to SYSTEM");
}

}  // namespace
}  // namespace heatsink
