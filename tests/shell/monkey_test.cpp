// The whole program fed 200,000 seeded random keys, weighted towards the
// keys each screen offers, digits and Enter: no crash, no hang, every screen
// reached, memory flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "support/heap_counter.h"
#include "support/temp_dir.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

// Repeated letters act as weights. In the main menu 1 is three of the five characters, so most
// offered keys lead into the calculations and few end the run. No string may be empty, as Next
// picks an index from its length.
std::string_view OfferedKeys(ScreenId id) {
  switch (id) {
    case ScreenId::MainMenu: return "1112X";
    case ScreenId::ExplanationPrompt: return "YN";
    case ScreenId::MethodMenu: return "1234563456X";
    case ScreenId::LoadFirstPrompt: return "YNNNab";
    case ScreenId::MethodForm: return "YNNN";
    case ScreenId::ResultMenu: return "SLRXCRRab";
    case ScreenId::CaseStyleMenu: return "1234567";
    case ScreenId::InterfaceTableScreen: return "ABCDEFGHIJ12YN";
    case ScreenId::OtherCaseStylesScreen: return "123456";
    default: return "ab";
  }
}

// Makes the key sequence from a seed, so a failing run can be repeated with the same standard
// library.
class Monkey {
 public:
  explicit Monkey(std::uint32_t seed) : random_(seed) {}

  Key Next(ScreenId screen) {
    // The bands give 40% offered keys, 30% digits and number characters, 20% Enter, 0.2% Ctrl-C,
    // 4.8% named keys and 5% arbitrary bytes. Ctrl-C is kept rare because it can end a run.
    const int roll = Uniform(1000);
    if (roll < 400) {
      const std::string_view offered = OfferedKeys(screen);
      const char c = offered[static_cast<std::size_t>(Uniform(static_cast<int>(offered.size())))];
      return Key::Char(static_cast<std::uint8_t>(Uniform(4) == 0 ? std::tolower(c) : c));
    }
    // The literal has 14 characters before its closing null, so the null is never drawn.
    if (roll < 700) return Key::Char(static_cast<std::uint8_t>("0123456789.-E "[Uniform(14)]));
    if (roll < 900) return Key::Char(kEnter);
    if (roll < 902) return Key::Char(kCtrlC);
    if (roll < 950) {
      static constexpr KeyKind kNamed[] = {KeyKind::Up,        KeyKind::Down,    KeyKind::Left,
                                           KeyKind::Right,     KeyKind::Home,    KeyKind::End,
                                           KeyKind::Insert,    KeyKind::Delete,  KeyKind::CtrlLeft,
                                           KeyKind::CtrlRight, KeyKind::CtrlEnd, KeyKind::PageUp,
                                           KeyKind::Function,  KeyKind::Alt,     KeyKind::Unknown};
      // The 15 must match the length of kNamed.
      return Key::Named(kNamed[Uniform(15)], static_cast<std::uint8_t>(1 + Uniform(12)));
    }
    return Key::Char(static_cast<std::uint8_t>(Uniform(256)));
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1.
  int Uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::mt19937 random_;
};

TEST(Monkey, TwoHundredThousandKeysReachEveryScreen) {
  const test::TempDir dir("heatsink-monkey");
  ASSERT_FALSE(dir.path().empty());
  // Files the program writes under relative names go to the temporary directory. The optional lets
  // this end before the checks below.
  std::optional<test::CurrentDir> inside(std::in_place, dir.path());

  constexpr int kKeys = 200000;
  Monkey monkey(20261220);
  std::map<ScreenId, int> reached;
  int keys = 0;
  int runs = 0;
  std::size_t heap_at_half = 0;
  while (keys < kKeys) {
    test::Harness h;
    h.session.selector_path = "./no-selector-here";
    ScreenId current = ScreenId::MakerScreen;
    // Supplies one key at a time, only when none is waiting, so each is chosen for the screen then
    // showing. After the last key nothing is pushed and the read ends the run through
    // TerminalEnded.
    h.terminal.OnRead([&] {
      if (h.terminal.pending() == 0 && keys < kKeys) {
        h.terminal.Push(monkey.Next(current));
        if (++keys == kKeys / 2) heap_at_half = test::LiveHeapBytes();
      }
    });
    try {
      const Ending ending = RunProgram(h.session, Go(ScreenId::MakerScreen), [&](const Next& next) {
        // Keeps the key choice in step with the screen about to run.
        current = next.id;
        ++reached[next.id];
      });
      ++reached[ending.kind == Ending::Kind::Exit ? ScreenId::Exit : ScreenId::HandOver];
    } catch (const TerminalEnded&) {
    }
    ++runs;
  }
  inside.reset();

  // HandOver is not required, because nothing puts a selector at the path set above.
  for (ScreenId id :
       {ScreenId::MakerScreen, ScreenId::PurposeScreen, ScreenId::MainMenu,
        ScreenId::ExplanationPrompt, ScreenId::EquationTutorial, ScreenId::EquationSummary,
        ScreenId::MethodMenu, ScreenId::LoadFirstPrompt, ScreenId::MethodForm, ScreenId::ResultMenu,
        ScreenId::CaseStyleMenu, ScreenId::InterfaceTableScreen, ScreenId::OtherCaseStylesScreen,
        ScreenId::FatalErrorReport, ScreenId::Exit}) {
    // Looking up a screen that was never reached adds it with 0, so it also shows in the printed
    // counts.
    EXPECT_GT(reached[id], 0) << "screen " << static_cast<int>(id) << " never reached";
  }
  std::string counts;
  for (const auto& [id, count] : reached)
    counts += std::to_string(static_cast<int>(id)) + ":" + std::to_string(count) + " ";
  RecordProperty("screens_reached", counts);
  std::printf("monkey: %d keys, %d runs, screens reached (id:count) %s\n", keys, runs,
              counts.c_str());
  // Compares the end with key 100,000, past any first-use allocations, and allows 64 KB for what
  // differs between the two moments.
  EXPECT_LT(test::LiveHeapBytes(), heap_at_half + 64 * 1024);
}

}  // namespace
}  // namespace heatsink
