// selector's full screen run headless: each screen against its expected
// dump, the form's keep-on-Enter and bad input, loads of each saved
// calculation and their failures, the list's pages, ranking and advice, a
// candidate's page and its save, and the ways out.
#include "selector/selector_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "selector/selector_program.h"
#include "support/temp_dir.h"
#include "support/test_support.h"

namespace heatsink::selector {
namespace {

using test::ExpectMatchesFixture;

// The title's key, then "no load" and every value of the form kept.
constexpr std::string_view kDefaults = " N\r\r\r1114\r\r\r\rN";

// Plays a string of keys through the screens in its constructor and keeps the final state, so a
// test builds one and then reads the screen, the session or the ending.
struct ScreenRun {
  // The order of these members matters: they are initialised as declared, the console from the
  // terminal and the session from the console and the files.
  ScriptedTerminal terminal;
  Console console{terminal};
  PosixFileStore files;
  SelectorSession session{console, files};
  // Stays empty when the keys run out before a way out is taken.
  std::optional<SelectorEnding> ending;

  // All the keys are queued before the screens start. A test can start on a screen other than the
  // title, and prepare then supplies what the earlier screens would have left in the session.
  explicit ScreenRun(std::string_view keys, SelectorNext first = GoTo(SelectorScreen::kTitle),
                     const std::function<void(SelectorSession&)>& prepare = {}) {
    for (const Key& key : test::ParseKeys(keys)) terminal.Push(key);
    if (prepare) prepare(session);
    // Only the end of the keys is expected here. Any other exception passes through and fails the
    // test.
    try {
      ending = RunSelectorScreens(session, first);
    } catch (const TerminalEnded&) {
      // The keys ran out: the screen stays as the last key left it.
    }
  }
  // A row as it looks (UTF-8), trailing blanks removed.
  std::string Row(int row) const {
    std::string text = console.screen().RowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string Text() const { return console.screen().DumpText(); }
  std::string Dump() const { return console.screen().Dump(); }
};

class SelectorScreens : public test::InTempDir {};

// With no keys at all, the run ends where the title first waits for one.
TEST_F(SelectorScreens, TitleScreen) {
  ScreenRun run("");
  ExpectMatchesFixture(run.Dump(), "selector_title.txt");
}

// The keys stop after the last value, without the N that leads on to the list, so the dump shows
// the filled form.
TEST_F(SelectorScreens, TheFormWithEveryValueAsked) {
  ScreenRun run(" N1.5\r30\r40\r1114\r\r\r\r");
  ExpectMatchesFixture(run.Dump(), "selector_form.txt");
}

// The keys follow the form's order: three figures ended by Enter, then one digit each for cooling,
// finish, material and device, then width, length, height and margin. An Enter alone keeps what is
// there. In the first run the four digits are 1114, where the 4 picks TO-220.
TEST_F(SelectorScreens, TheFormKeepsEachValueOnEnterAndOnTextThatIsNoNumber) {
  ScreenRun kept{std::string(kDefaults)};
  ASSERT_TRUE(kept.session.requirement);
  const sizing::Requirement& r = *kept.session.requirement;
  // The form works in singles, so figures are compared as singles, and the margin with a
  // tolerance.
  EXPECT_FLOAT_EQ(static_cast<float>(r.rsa_max), 1);
  EXPECT_FLOAT_EQ(static_cast<float>(r.power), 10);
  EXPECT_FLOAT_EQ(static_cast<float>(r.ambient), 25);
  EXPECT_NEAR(r.margin, 0.10, 1e-6);
  EXPECT_EQ(r.footprint.label, "TO-220");

  // A digit acts without Enter. After "abc" the 3 picks forced air, which asks for its speed, 2.5;
  // then 2, 3 and 1 pick the finish, the material and the device. The sizes follow in millimetres
  // and are stored in metres: 40 becomes 0.04.
  ScreenRun typed(
      " N2.5\r30\rabc\r32.5\r231"
      "40\r100\r60\r5\rN");
  ASSERT_TRUE(typed.session.requirement);
  const sizing::Requirement& t = *typed.session.requirement;
  EXPECT_FLOAT_EQ(static_cast<float>(t.rsa_max), 2.5);
  EXPECT_FLOAT_EQ(static_cast<float>(t.power), 30);
  EXPECT_FLOAT_EQ(static_cast<float>(t.ambient), 25);  // "abc" kept the value
  ASSERT_TRUE(std::holds_alternative<sizing::ForcedAir>(t.cooling));
  EXPECT_FLOAT_EQ(static_cast<float>(std::get<sizing::ForcedAir>(t.cooling).approach_speed), 2.5);
  EXPECT_EQ(t.finish.name, "clear-anodised");
  EXPECT_EQ(t.material.name, "copper");
  EXPECT_EQ(t.footprint.label, "TO-3");
  EXPECT_NEAR(*t.max_width, 0.04, 1e-9);
  EXPECT_NEAR(*t.max_length, 0.1, 1e-9);
  EXPECT_NEAR(*t.max_height, 0.06, 1e-9);
  EXPECT_NEAR(t.margin, 0.05, 1e-6);
}

// Each line is a saved record as it stands in the file, the method's number first. Methods B and C
// must leave Tj and RΘjc unset although the B line holds both.
TEST_F(SelectorScreens, LoadsTheRequirementOfEachMethodsSavedCalculation) {
  const struct {
    const char* line;
    double rsa_max, power, ambient;
    std::optional<double> tj, rjc, rcs;
    // True for method D only. The form then asks for the largest RΘca in place of RΘsa.
    bool clip_on;
    const char* from;
  } cases[] = {
      {"1,125,25,30,1.5,.5,1.33,0,0\r\n", 1.33, 30, 25, 125, 1.5, .5, false,
       "From CALC.USR, method A"},
      {"2,125,40,20,1.5,.4,2.1,100,0\r\n",
       2.1,
       20,
       40,
       {},
       {},
       .4,
       false,
       "From CALC.USR, method B"},
      {"3,0,35,12,0,0,3.3,0,75\r\n", 3.3, 12, 35, {}, {}, {}, false, "From CALC.USR, method C"},
      {"4,150,50,4,2.5,0,22.5\r\n", 22.5, 4, 50, 150, 2.5, {}, true, "From CALC.USR, method D"},
  };
  for (const auto& c : cases) {
    // The file is written again for each case, and the name is typed without its extension: CALC
    // must find CALC.USR.
    WriteFile("CALC.USR", c.line);
    ScreenRun run(" YCALC\r");
    const RequirementFields& f = run.session.fields;
    EXPECT_FLOAT_EQ(f.rsa_max, static_cast<float>(c.rsa_max)) << c.line;
    EXPECT_FLOAT_EQ(f.power, static_cast<float>(c.power)) << c.line;
    EXPECT_FLOAT_EQ(f.ambient, static_cast<float>(c.ambient)) << c.line;
    // For the three optional values only their presence is compared here, not the figures.
    EXPECT_EQ(f.tj.has_value(), c.tj.has_value()) << c.line;
    EXPECT_EQ(f.rjc.has_value(), c.rjc.has_value()) << c.line;
    EXPECT_EQ(f.rcs.has_value(), c.rcs.has_value()) << c.line;
    EXPECT_EQ(f.clip_on, c.clip_on) << c.line;
    EXPECT_EQ(run.Row(5), c.from);
    // The form then offers the loaded figure as its first default.
    EXPECT_EQ(run.Row(7).rfind(c.clip_on ? "Largest RΘca (°C/W) <" : "Largest RΘsa (°C/W) <", 0),
              0u)
        << run.Row(7);
  }
}

// Covers a missing file, a record that ends too early and a missing directory. "1,2,3" names
// method 1 but has only two values after it. After each failure the form must still hold its
// default limit of 1 and no file name.
TEST_F(SelectorScreens, AFailedLoadSaysWhyOnRow24AndChangesNothing) {
  WriteFile("BAD.USR", "1,2,3\r\n");
  WriteFile("OTHER.USR", "9,1,2,3\r\n");
  for (const auto& [name, message] : {std::pair{"NONE", "FILE NOT LOADED: File not found"},
                                      std::pair{"BAD", "FILE NOT LOADED: Input past end of file"},
                                      std::pair{"nodir/x", "FILE NOT LOADED: Path not found"}}) {
    ScreenRun run(std::string(" Y") + name + "\r");
    EXPECT_EQ(run.Row(24), message) << name;
    EXPECT_FLOAT_EQ(run.session.fields.rsa_max, 1) << name;
    EXPECT_TRUE(run.session.fields.loaded_file.empty()) << name;
  }
}

TEST_F(SelectorScreens, TheListOfARequirementThatCanBeMet) {
  ScreenRun run(" N1.5\r30\r40\r1114\r\r\r\r\rN");
  ExpectMatchesFixture(run.Dump(), "selector_list.txt");
  ASSERT_TRUE(run.session.selection);
  EXPECT_TRUE(run.session.selection->met);
}

// A page shows ten candidates from row 5 down, so the second page starts at 11. The first N after
// the values leaves the form, and the next one turns the page. The page number and the ranking are
// both named on row 16.
TEST_F(SelectorScreens, PagesAndRanking) {
  ScreenRun run(" N1.5\r30\r40\r1114\r\r\r\r\rNN");
  EXPECT_EQ(run.Row(5).substr(0, 3), "11 ");
  EXPECT_NE(run.Row(16).find("page 2 of 4"), std::string::npos) << run.Row(16);
  ScreenRun back(" N1.5\r30\r40\r1114\r\r\r\r\rNNP");
  EXPECT_EQ(back.Row(5).substr(0, 3), " 1 ");
  ScreenRun by_mass(" N1.5\r30\r40\r1114\r\r\r\r\rNR");
  EXPECT_NE(by_mass.Row(16).find("smallest mass first"), std::string::npos) << by_mass.Row(16);
  ASSERT_TRUE(by_mass.session.selection);
  const auto& list = by_mass.session.selection->candidates;
  // Each neighbouring pair in order proves the whole list in order. Starting at 1 keeps the index
  // valid for an empty list.
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_LE(list[i - 1].rating.mass, list[i].rating.mass);
}

// The 3 picks the bare finish, and the two 60s limit width and length. Each of these choices, and
// still air, should bring its own piece of advice.
TEST_F(SelectorScreens, NothingMeetsItTheClosestAndWhatWouldChangeIt) {
  // Bare aluminium in still air, in a small room.
  ScreenRun run(" N0.5\r30\r40\r1314\r60\r60\r\r\rN");
  ASSERT_TRUE(run.session.selection);
  EXPECT_FALSE(run.session.selection->met);
  EXPECT_EQ(run.Row(16), "No sink in the room allowed meets it. The closest, lowest RΘsa first;");
  // The advice may fall on any of these rows. They are joined without a blank between them, so
  // each phrase sought has to lie within one row.
  const std::string advice = run.Row(18) + run.Row(19) + run.Row(20);
  // The grid's largest sizes within the room: 50 mm.
  for (const char* part : {"the largest length, 50 mm", "still air: forced air would do more",
                           "the finish: black anodising radiates more"})
    EXPECT_NE(advice.find(part), std::string::npos) << part << " in " << advice;
}

// The form accepts -1 and goes on; it is the list that says no sink can do it. From there C must
// lead back to the form.
TEST_F(SelectorScreens, NoHeatSinkCanDoARequirementOfZeroOrBelow) {
  ScreenRun run(" N-1\r30\r40\r1114\r\r\r\r\rN");
  EXPECT_EQ(run.Row(16), "There is no heat sink that can solve this problem:");
  EXPECT_NE(run.Row(17).find("no heat sink can do it"), std::string::npos) << run.Row(17);
  ScreenRun changed(" N-1\r30\r40\r1114\r\r\r\r\rNC");
  EXPECT_NE(changed.Row(1).find("HEATSINK SELECTION: THE REQUIREMENT"), std::string::npos);
}

// On the list 1 opens the first candidate, then S asks for a name and BEST is saved as BEST.SNK.
// The record is checked by its beginning, two of its fields and its line end.
TEST_F(SelectorScreens, ACandidatesPageAndItsSave) {
  ScreenRun run(" N1.5\r30\r40\r1114\r\r\r\r\rN1SBEST\r");
  ExpectMatchesFixture(run.Dump(), "selector_candidate.txt");
  EXPECT_EQ(run.Row(24), "SAVED: BEST.SNK");
  const std::string record = ReadFile("BEST.SNK");
  EXPECT_EQ(record.rfind("heatsink-candidate width_mm=", 0), 0u) << record;
  EXPECT_EQ(record.back(), '\n');
  EXPECT_NE(record.find(" in_range=yes\n"), std::string::npos) << record;
  EXPECT_NE(record.find(" device=TO-220 "), std::string::npos) << record;
}

// A digit counts from the top of the page shown, and 0 stands for the tenth place. "N3" is
// therefore 10 + 3 = 13, and "NN0" is 20 + 10 = 30. L must return to the page the candidate came
// from, not to the first.
TEST_F(SelectorScreens, ACandidateOpensFromItsPlaceOnThePageAndLeadsBackToThatPage) {
  const struct {
    const char* keys;  // on the list: pages turned, then a place on the page
    const char* title;
    const char* first_on_list;  // after [L]ist
  } cases[] = {
      {"1", "CANDIDATE 1 OF 40", " 1 "},
      {"N3", "CANDIDATE 13 OF 40", "11 "},
      {"NN0", "CANDIDATE 30 OF 40", "21 "},
  };
  for (const auto& c : cases) {
    const std::string keys = std::string(" N1.5\r30\r40\r1114\r\r\r\r\rN") + c.keys;
    ScreenRun page(keys);
    EXPECT_NE(page.Row(1).find(c.title), std::string::npos) << c.keys << ": " << page.Row(1);
    ScreenRun back(keys + "L");
    EXPECT_EQ(back.Row(5).substr(0, 3), c.first_on_list) << c.keys;
  }
}

TEST_F(SelectorScreens, AWayBackThatDidNotStartSaysSoUnderTheList) {
  // This first run serves only to get a valid requirement, which the second run needs because it
  // starts on the list and skips the form.
  ScreenRun listed(" N1.5\r30\r40\r1114\r\r\r\rN");
  ASSERT_TRUE(listed.session.requirement);
  SelectorNext first = GoTo(SelectorScreen::kList);
  first.text = "heatsink could not be started";
  ScreenRun again("", first,
                  [&](SelectorSession& s) { s.requirement = listed.session.requirement; });
  EXPECT_EQ(again.Row(24), "heatsink could not be started");
  EXPECT_EQ(again.Row(5).substr(0, 3), " 1 ");
}

// The list's key row in each state it can be in, and the keys it leaves
// out there (or that have no page to turn to) doing nothing: a key that
// acted would draw the list again, without the notice under it, or change
// the ranking.
TEST_F(SelectorScreens, TheListOffersOnlyTheKeysThatActWhereItStands) {
  // The full key row, expected where the list has more than one page.
  constexpr const char* kPagedRow =
      "[1-0] candidate  [N]ext [P]revious  [R]ank  [C]hange  [H]eatsink  [X] exit";
  const struct {
    const char* form;  // from the title to the list
    // Pages count from 0, so 3 is the last of four and N has nowhere to go.
    int page;
    // With nine candidates on the page there is no tenth, so 0 does nothing either.
    const char* keys;  // none of them acts
    const char* key_row;
  } cases[] = {
      {" N1.5\r30\r40\r1114\r\r\r\r\rN", 0, "P", kPagedRow},
      {" N1.5\r30\r40\r1114\r\r\r\r\rN", 3, "N", kPagedRow},
      // Nine candidates in a room of 60 by 60 mm: one page.
      {" N1.5\r30\r40\r1114\r60\r60\r\r\rN", 0, "NP0",
       "[1-0] candidate  [R]ank  [C]hange  [H]eatsink  [X] exit"},
      {" N-1\r30\r40\r1114\r\r\r\r\rN", 0, "NPR1", "[C]hange  [H]eatsink  [X] exit"},
  };
  for (const auto& c : cases) {
    ScreenRun listed(c.form);
    ASSERT_TRUE(listed.session.requirement) << c.form;
    SelectorNext first = GoTo(SelectorScreen::kList, ListPage{c.page});
    first.text = "heatsink could not be started";
    const auto prepare = [&](SelectorSession& s) { s.requirement = listed.session.requirement; };
    // The same start without any keys. Comparing whole dumps shows that the keys changed nothing,
    // the notice included.
    const ScreenRun before("", first, prepare);
    const ScreenRun after(c.keys, first, prepare);
    EXPECT_EQ(after.Row(23), c.key_row) << c.form << " page " << c.page;
    EXPECT_EQ(after.Dump(), before.Dump()) << c.form << " page " << c.page << ": " << c.keys;
    EXPECT_EQ(after.session.rank, sizing::Rank::kVolume) << c.form << ": " << c.keys;
    // No ending means that none of these keys left the program.
    EXPECT_FALSE(after.ending) << c.form << ": " << c.keys;
  }
}

// Both ways out are tried from the list and, after the 1, from a candidate's page. X ends the
// program and H goes back to the calculator, each with status 0.
TEST_F(SelectorScreens, TheWaysOut) {
  const struct {
    const char* keys;
    SelectorEnding::Kind kind;
  } cases[] = {
      {" N\r\r\r1114\r\r\r\rNX", SelectorEnding::Kind::kExit},
      {" N\r\r\r1114\r\r\r\rNH", SelectorEnding::Kind::kBackToCalculator},
      {" N\r\r\r1114\r\r\r\rN1X", SelectorEnding::Kind::kExit},
      {" N\r\r\r1114\r\r\r\rN1H", SelectorEnding::Kind::kBackToCalculator},
  };
  for (const auto& c : cases) {
    ScreenRun run(c.keys);
    ASSERT_TRUE(run.ending) << c.keys;
    EXPECT_EQ(run.ending->kind, c.kind) << c.keys;
    EXPECT_EQ(run.ending->exit_status, 0) << c.keys;
  }
}

}  // namespace
}  // namespace heatsink::selector
