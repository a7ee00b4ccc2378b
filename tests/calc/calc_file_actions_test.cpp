/*
 * Checks saving and loading a calculation by typing keys into a harness, then reading the screen,
 * the session and the files in a temporary directory. Some tests run from a starting screen
 * through the menus until the keys give out; others call one screen function and check the Next it
 * returns. Together they pin down where a good load, a wrong method's file, an empty name and a
 * failure each lead from the load-first prompt and from the result menu. Row numbers, message
 * texts and file bytes are compared exactly, so a change to a prompt or to the record layout shows
 * up here.
 */
#include "calc/calc_file_actions.h"

#include <gtest/gtest.h>

#include "calc/calc_screens.h"
#include "support/temp_dir.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

using SaveLoad = test::InTempDir;

constexpr std::string_view kMenuLine =
    " [S] Save value [L] Load saved file [R] Restart Calculation [X] Exit [C]lear";
// The first number is the method. Here Tj, Ta, Pd, Rjc, Rcs and Rsa follow, and two more numbers
// that are 0 for method A.
const std::string kFileA = "1,125,25,30,1.5,.5,1.33,0,0\r\n";
const std::string kFileB = "2,0,40,5,0,.3,-2.3,30,0\r\n";
// A method D record has seven numbers, not nine, and ends with Rca.
const std::string kFileD = "4,150,50,4,2.5,0,22.5\r\n";

// The comparison is exact, floats included: it serves to show that a refused load left the record
// untouched, not that two calculations agree roughly.
bool SameValues(const CalcState& a, const CalcState& b) {
  return a.Tj == b.Tj && a.Ta == b.Ta && a.Tc == b.Tc && a.Ts == b.Ts && a.Pd == b.Pd &&
         a.Rjc == b.Rjc && a.Rcs == b.Rcs && a.Rsa == b.Rsa && a.Rca == b.Rca &&
         a.Method == b.Method && a.InterfaceRcs == b.InterfaceRcs && a.PreEntry == b.PreEntry;
}

TEST_F(SaveLoad, SaveFromTheResultMenuWritesTheFileAndBlanksTheRows) {
  test::Harness h;
  // 1 picks the method, n declines to load a file, five answers fill the form, the next n leads on
  // to the result menu, and s with a name saves.
  h.Run(Go(ScreenId::MethodMenu), "1n125\r25\r30\r1.5\r.5\rnsCALC1\r");
  // The saved 1.33 is the computed Rsa: (125 - 25) / 30 - 1.5 - .5, to two decimals.
  EXPECT_EQ(ReadFile("CALC1.USR"), kFileA);
  EXPECT_EQ(h.Row(20), kMenuLine);
  EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
  EXPECT_EQ(h.Row(23), "");  // the prompt and the name are gone
  EXPECT_EQ(h.Row(24), "");
  EXPECT_EQ(h.session.errors.handler(), HandlerKind::Screen);

  test::Harness d;
  d.Run(Go(ScreenId::MethodMenu), "4n150\r50\r4\r2.5\rnsCALCD\r");
  // Rca is worked out likewise: (150 - 50) / 4 - 2.5 = 22.5.
  EXPECT_EQ(ReadFile("CALCD.USR"), kFileD);
}

TEST_F(SaveLoad, SavePromptsOfBothVariants) {
  for (Method method : {Method::A, Method::D}) {
    test::Harness h;
    // No Enter follows the name, so the run ends inside the prompt and row 23 can still be read; a
    // completed save would blank it.
    h.Type("sNAME");
    h.Run(Go(ScreenId::ResultMenu, method));
    EXPECT_EQ(h.Row(23), method == Method::D
                             ? "Enter a filename to save (8 letters max. -ex.,'FORMULA1')? NAME"
                             : "Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')? NAME");
  }
}

TEST_F(SaveLoad, SavingTwiceKeepsTheSecondAndAnEmptyNameWritesDotUsr) {
  test::Harness h;
  // The run starts at the result menu, past the screens that set the method, so the test sets the
  // number that goes first in the record.
  h.session.calc.Method = 1;
  h.session.calc.Tj = 100;
  h.Run(Go(ScreenId::ResultMenu, Method::A), "sTWICE\r");
  EXPECT_EQ(ReadFile("TWICE.USR"), "1,100,0,0,0,0,0,0,0\r\n");
  h.session.calc.Tj = 200;
  // The second s is answered by Enter alone: an empty name is accepted for a save, and only the
  // extension is left as the file's name.
  h.Run(Go(ScreenId::ResultMenu, Method::A), "sTWICE\rs\r");
  EXPECT_EQ(ReadFile("TWICE.USR"), "1,200,0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(ReadFile(".USR"), "1,200,0,0,0,0,0,0,0\r\n");
  // The full listing also shows that neither save left a working file behind.
  EXPECT_EQ(Names(), (std::set<std::string>{".USR", "TWICE.USR"}));
}

TEST_F(SaveLoad, FailedSaveRedrawsTheMenuWithANoticeOnRow24) {
  struct Case {
    std::string name;
    std::string notice;
  };
  // A directory already has the name that saving DIR would write to, which gives the access error
  // of the last case.
  std::filesystem::create_directory("DIR.USR");
  const Case cases[] = {
      {"nodir/CALC", "FILE NOT SAVED: Path not found"},
      {"/proc/heatsink-test/x", "FILE NOT SAVED: Path not found"},
      {"DIR", "FILE NOT SAVED: Path/File access error"},
  };
  for (const Case& c : cases) {
    test::Harness h;
    h.session.calc.Method = 1;
    std::string keys = "s" + c.name;
    keys.append("\r");
    h.Run(Go(ScreenId::ResultMenu, Method::A), keys);
    EXPECT_EQ(h.Row(20), kMenuLine);
    EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
    std::string prompt = "Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')? ";
    prompt.append(c.name);
    EXPECT_EQ(h.Row(23), prompt);
    EXPECT_EQ(h.Row(24), c.notice);
    EXPECT_EQ(h.screen().Row(), 23);  // the next prompt goes below "SELECT:" again
    EXPECT_EQ(h.screen().Col(), 1);
  }
  // Only the directory made above remains: a failed save creates nothing.
  EXPECT_EQ(Names(), std::set<std::string>{"DIR.USR"});
}

TEST_F(SaveLoad, WriteThatFailsPartWayKeepsTheOldFileAndASecondTryWorks) {
  // The old content belongs to another method, so it can't be mistaken for the record about to be
  // saved.
  WriteFile("CALC.USR", kFileB);
  test::Harness h;
  h.session.calc.Method = 1;
  h.session.calc.Tj = 125;
  {
    // The record is 21 bytes long, so a limit of 8 stops the write in the middle. The limit must
    // end with this block, or the second try below would fail too.
    test::FileSizeLimit limit(8);
    h.Run(Go(ScreenId::ResultMenu, Method::A), "sCALC\r");
  }
  EXPECT_EQ(h.Row(24), "FILE NOT SAVED: Disk full");
  EXPECT_EQ(ReadFile("CALC.USR"), kFileB);
  // The half-written data must not stay under another name either.
  EXPECT_EQ(Names(), std::set<std::string>{"CALC.USR"});

  h.Run(Go(ScreenId::ResultMenu, Method::A), "sCALC\r");
  EXPECT_EQ(ReadFile("CALC.USR"), "1,125,0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(h.Row(24), "");
}

TEST_F(SaveLoad, SaveIntoAPlaceThatRefusesRootIsPermissionDenied) {
  struct stat info {};
  // The kernel's /sys takes no new files even from root, so the refusal does not depend on which
  // user runs the tests. Where there is no /sys the test is skipped.
  if (::stat("/sys", &info) != 0) GTEST_SKIP() << "no /sys here to refuse the file";
  test::Harness h;
  h.session.calc.Method = 4;
  h.Run(Go(ScreenId::ResultMenu, Method::D), "s/sys/heatsink-test\r");
  EXPECT_EQ(h.Row(24), "FILE NOT SAVED: Permission denied");
}

TEST_F(SaveLoad, LoadFirstWithAGoodFileOpensTheFormWithTheLoadedDefaults) {
  WriteFile("T1.USR", kFileA);
  test::Harness h;
  h.session.calc.InterfaceRcs = .4f;  // replaces the loaded Rcs in forms A and B
  // The first Enter ends the file name and the next four accept the defaults of rows 8 to 11,
  // which leaves the form waiting at row 12.
  h.Run(Go(ScreenId::MethodMenu), "1yT1\r\r\r\r\r");
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 125 >?");
  EXPECT_EQ(h.Row(9), "Enter value for Ta < 25 >?");
  EXPECT_EQ(h.Row(10), "Enter value for Pd < 30 >?");
  EXPECT_EQ(h.Row(11), "Enter value for RΘjc < 1.5 >?");
  EXPECT_EQ(h.Row(12), "Enter value for RΘcs < .4 >?");

  WriteFile("TD.USR", kFileD);
  test::Harness d;
  d.Run(Go(ScreenId::MethodMenu), "4yTD\r");
  EXPECT_EQ(d.Row(8), "Enter value for Tj < 150 >?");
  // The file's result is loaded along with its inputs, before the form has worked anything out.
  EXPECT_EQ(d.session.calc.Rca, 22.5f);
  EXPECT_EQ(d.session.calc.Rjc, 2.5f);
}

TEST_F(SaveLoad, LoadFirstPromptRowsBeforeTheForm) {
  WriteFile("T1.USR", kFileA);
  test::Harness h;
  h.Type("1");
  // The screens are called one at a time here, so that the rows can be read before the form draws
  // over them.
  ASSERT_EQ(MethodMenu(h.session), Go(ScreenId::LoadFirstPrompt, Method::A));
  h.Type("yT1\r");
  EXPECT_EQ(LoadFirstPrompt(h.session, Method::A), Go(ScreenId::MethodForm, Method::A));
  EXPECT_EQ(h.Row(20), "Do you have a file that you wish to load first (Y/N)");
  EXPECT_EQ(h.Row(21), "");  // the A-C load blanks its prompt row
  EXPECT_EQ(h.session.calc.Tj, 125);
  EXPECT_EQ(h.session.calc.Rsa, 1.33f);
}

TEST_F(SaveLoad, LoadFromTheAtoCResultMenuStartsANewPass) {
  WriteFile("T1.USR", kFileA);
  test::Harness h;
  h.Run(Go(ScreenId::MethodMenu), "1n100\r20\r10\r1\r1\rnlT1\r");
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 125 >?");
  // The form of the first pass is gone and the new one waits at its first question, so nothing
  // stands below row 8 yet.
  EXPECT_EQ(h.Row(9), "");
  EXPECT_EQ(h.session.calc.Pd, 30);
  EXPECT_EQ(h.session.errors.handler(), HandlerKind::Trap);
}

TEST_F(SaveLoad, LoadFromTheMethodDResultMenuRedrawsOnlyTheMenu) {
  WriteFile("TD.USR", kFileD);
  test::Harness h;
  h.Run(Go(ScreenId::MethodMenu), "4n125\r25\r30\r1.5\rnlTD\r");
  EXPECT_EQ(h.Row(8), "Enter value for Tj < 0 >? 125");  // the old pass stays
  // This is the old pass's result, (125 - 25) / 30 - 1.5 = 1.83, while the record already holds
  // the 22.5 from the file.
  EXPECT_EQ(h.Row(13), "The maximum RΘca value calculated is--> 1.83 °C/W");
  EXPECT_EQ(h.Row(20), kMenuLine);
  EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
  EXPECT_EQ(h.Row(23), "");
  EXPECT_EQ(h.session.calc.Rca, 22.5f);
  EXPECT_EQ(h.session.calc.Tj, 150);

  test::Harness r;  // then R: form D with the loaded values, Rcs back at 0
  // The sixth number, Rcs, is .7 here because kFileD has 0 there, and a reset to 0 would not show.
  WriteFile("TD.USR", "4,150,50,4,2.5,.7,22.5\r\n");
  r.Run(Go(ScreenId::MethodMenu), "4n125\r25\r30\r1.5\rnlTD\rr");
  EXPECT_EQ(r.Row(8), "Enter value for Tj < 150 >?");
  EXPECT_EQ(r.session.calc.Rcs, 0);
}

TEST_F(SaveLoad, FileOfAnotherMethodShowsItsLetterAndGoesOn) {
  WriteFile("B.USR", kFileB);
  WriteFile("D.USR", kFileD);
  WriteFile("A.USR", kFileA);
  struct Case {
    Method method;
    // Loading behaves differently on its two roads, from the result menu and from the load-first
    // prompt; this picks the PreEntry value, the cursor row and the continuation below.
    bool from_result_menu;
    std::string name;
    int row;
    std::string_view letter;
    // Where the load leads after the key press. Method D goes to the method menu even from its
    // result menu, while A and B return to theirs.
    Next after;
  };
  const Case cases[] = {
      {Method::A, true, "B", 21, "B", Go(ScreenId::ResultMenu, Method::A)},
      {Method::A, false, "B", 21, "B", Go(ScreenId::MethodMenu)},
      {Method::B, true, "D", 21, "D", Go(ScreenId::ResultMenu, Method::B)},
      {Method::D, true, "A", 22, "A", Go(ScreenId::MethodMenu)},
      {Method::D, false, "B", 22, "B", Go(ScreenId::MethodMenu)},
  };
  for (const Case& c : cases) {
    test::Harness h;
    // LoadCalculation is called directly, so the test first sets up what the menus would have: the
    // error trap, the method, PreEntry and the cursor's row.
    h.session.errors.SetErrorTrap();
    h.session.calc.Method = MethodValue(c.method);
    h.session.calc.PreEntry = c.from_result_menu ? 0 : 1;
    h.session.calc.Tj = 77;
    h.console.MoveCursor(c.from_result_menu ? 23 : 21, 1);
    const CalcState before = h.session.calc;
    std::string keys = c.name;
    keys.append("\r");
    h.Type(keys);
    // This is where a good load would go on to. Each file here is of another method, so the
    // expected screen comes from the case and not from this value.
    const Next continuation = c.method == Method::D && c.from_result_menu
                                  ? Go(ScreenId::ResultMenu, Method::D)
                                  : Go(ScreenId::MethodForm, c.method);
    // The key wait comes before the road goes on: with no key left the run
    // ends there, showing the message.
    EXPECT_THROW(LoadCalculation(h.session, c.method, continuation), TerminalEnded);
    std::string message = "This file was saved utilizing method ";
    message.append(c.letter);
    EXPECT_EQ(h.Cells(c.row, 21, 38), message);
    EXPECT_EQ(h.Cells(23, 32, 16), "Press any key...");
    EXPECT_TRUE(h.screen().At(23, 32).attr.blink);
    EXPECT_FALSE(h.screen().At(c.row, 21).attr.blink);

    // The first call ended while waiting for a key and left the cursor elsewhere, so it is put
    // back before the same load is tried with a key to answer the wait.
    h.console.MoveCursor(c.from_result_menu ? 23 : 21, 1);
    h.Type(keys);
    h.Type(" ");
    EXPECT_EQ(LoadCalculation(h.session, c.method, continuation), c.after)
        << MethodLetter(c.method);
    // Tj was set to 77 beforehand, a value in none of the files, so even a partial load would
    // show.
    EXPECT_TRUE(SameValues(h.session.calc, before));
    EXPECT_EQ(h.Row(c.row), "");
    if (c.after.id == ScreenId::ResultMenu) {
      EXPECT_EQ(h.Row(23), "");
    }
  }
}

TEST_F(SaveLoad, AtoCResultMenuAfterAnotherMethodsFileKeepsTheForm) {
  WriteFile("B.USR", kFileB);
  test::Harness h;
  // The last space answers "Press any key...", after which the result menu comes back.
  h.Run(Go(ScreenId::MethodMenu), "1n125\r25\r30\r1.5\r.5\rnlB\r ");
  EXPECT_EQ(h.Row(15), "The maximum RΘsa value calculated is--> 1.33 °C/W");
  EXPECT_EQ(h.Row(20), kMenuLine);
  EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
  EXPECT_EQ(h.Row(21), "");
  EXPECT_EQ(h.Row(23), "");
  EXPECT_EQ(h.session.calc.Tj, 125);
}

TEST_F(SaveLoad, EmptyLoadNameGoesToTheMethodMenu) {
  for (Method method : {Method::A, Method::D}) {
    for (float pre_entry : {0.0f, 1.0f}) {
      test::Harness h;
      h.session.errors.SetErrorTrap();
      h.session.calc.Method = MethodValue(method);
      h.session.calc.PreEntry = pre_entry;
      // A name of blanks counts as empty. Unlike a save, which writes .USR for an empty name, a
      // load then gives up.
      h.Type("  \r");
      EXPECT_EQ(LoadCalculation(h.session, method, Go(ScreenId::MethodForm, method)),
                Go(ScreenId::MethodMenu));
    }
  }
}

TEST_F(SaveLoad, FileThatCannotBeReadFromTheLoadFirstPromptEndsAtTheMethodMenuWithItsNotice) {
  std::filesystem::create_directory("DIR.USR");
  // Eight numbers where method A needs nine.
  WriteFile("SHORT.USR", "1,125,25,30,1.5,.5,1.33,0\r\n");
  WriteFile("GAP.USR", "1,125,,30,1.5,.5,1.33,0,0\r\n");
  // 1E39 is beyond the largest float, about 3.4E38.
  WriteFile("HUGE.USR", "1,125,1E39,30,1.5,.5,1.33,0,0\r\n");
  WriteFile("METHOD9.USR", "9,125,25,30,1.5,.5,1.33,0,0\r\n");
  // It starts with a complete, valid record, so it is what follows that gets the file refused.
  WriteFile("LARGE.USR", kFileA + std::string(5000, '0'));
  WriteFile("SHORTD.USR", "4,150,50,4\r\n");
  struct Case {
    std::string name;
    std::string_view message;
  };
  const Case cases[] = {
      {"MISSING", "File not found"},        {"nodir/MISSING", "Path not found"},
      {"DIR", "Path/File access error"},    {"SHORT", "Input past end of file"},
      {"GAP", "Illegal function call"},     {"HUGE", "Overflow"},
      {"METHOD9", "Illegal function call"}, {"LARGE", "Illegal function call"},
      {"SHORTD", "Input past end of file"},
  };
  // Each file is tried under both methods with the same message expected: a damaged file is
  // reported as damaged even where its first number names another method.
  for (Method method : {Method::A, Method::D}) {
    for (const Case& c : cases) {
      test::Harness h;
      h.Type(std::string(1, static_cast<char>('0' + MethodNumber(method))));
      ASSERT_EQ(MethodMenu(h.session), Go(ScreenId::LoadFirstPrompt, method));
      // These are set after MethodMenu has run, because it zeroes the values.
      h.session.calc.Tj = 11;
      h.session.calc.Tc = 22;
      h.session.calc.Rca = 33;
      h.session.calc.Rsa = 44;
      CalcState before = h.session.calc;
      // Going through the load-first prompt sets PreEntry to 1 even when the load fails; it is the
      // one difference allowed.
      before.PreEntry = 1;
      h.Type("y" + c.name + "\r");
      const Next next = LoadFirstPrompt(h.session, method);
      std::string notice = "FILE NOT LOADED: ";
      notice.append(c.message);
      EXPECT_EQ(next.id, ScreenId::MethodMenu) << MethodLetter(method) << " " << c.name;
      EXPECT_EQ(next.text, notice) << MethodLetter(method) << " " << c.name;
      EXPECT_TRUE(SameValues(h.session.calc, before)) << MethodLetter(method) << " " << c.name;
      // The method menu shows the notice while it waits for the next key.
      EXPECT_THROW(MethodMenu(h.session, next.text), TerminalEnded);
      // Either of two texts will do as proof that the method menu has been drawn.
      EXPECT_EQ(h.Row(1).find("CALCULATIONS") != std::string::npos ||
                    h.Row(16).find("Exit to main menu") != std::string::npos,
                true);
      EXPECT_EQ(h.Row(24), notice) << MethodLetter(method) << " " << c.name;
    }
  }
}

// A damaged file from a result menu comes back to that result menu, the
// form above it and the record as they were, the reason on row 24.
TEST_F(SaveLoad, DamagedFileFromAResultMenuComesBackToItWithNothingLost) {
  // The first two numbers are good and the third is not, so a load that stored values as it read
  // them would be caught.
  WriteFile("BAD.USR", "1,125,abc\r\n");
  std::filesystem::create_directory("DIR.USR");
  struct Case {
    int method;
    std::string keys;  // the form's answers
    std::string name;
    std::string_view message;
    int result_row;
    std::string result;
    std::string row23;
  };
  const Case cases[] = {
      {1, "125\r25\r30\r1.5\r.5\r", "BAD", "Illegal function call", 15,
       "The maximum RΘsa value calculated is--> 1.33 °C/W", ""},
      {1, "125\r25\r30\r1.5\r.5\r", "DIR", "Path/File access error", 15,
       "The maximum RΘsa value calculated is--> 1.33 °C/W", ""},
      // Method D keeps the prompt row, as after a failed save.
      {4, "150\r50\r4\r2.5\r", "BAD", "Illegal function call", 13,
       "The maximum RΘca value calculated is--> 22.5 °C/W",
       "Enter filename to load (8 letters max. -ex.,'FORMULA')? BAD"},
      {4, "150\r50\r4\r2.5\r", "MISSING", "File not found", 13,
       "The maximum RΘca value calculated is--> 22.5 °C/W",
       "Enter filename to load (8 letters max. -ex.,'FORMULA')? MISSING"},
  };
  for (const Case& c : cases) {
    test::Harness h;
    h.Run(Go(ScreenId::MethodMenu), std::to_string(c.method) + "n" + c.keys + "n");
    const CalcState before = h.session.calc;
    // 19 * 81 = 1539 characters from the top of the screen text, meant for the form above the menu
    // line on row 20; the same stretch is compared after the load.
    const std::string form_rows = h.Text().substr(0, 19 * 81);
    // The second run uses the same harness, so it starts with the screen and record that the first
    // one left.
    h.Run(Go(ScreenId::ResultMenu, *MethodFromNumber(c.method)), "l" + c.name + "\r");
    std::string notice = "FILE NOT LOADED: ";
    notice.append(c.message);
    EXPECT_EQ(h.Row(24), notice) << c.method << c.name;
    EXPECT_EQ(h.Row(c.result_row), c.result) << c.method << c.name;
    EXPECT_EQ(h.Text().substr(0, 19 * 81), form_rows) << c.method << c.name;
    EXPECT_EQ(h.Row(20), kMenuLine);
    EXPECT_EQ(h.Cells(22, 32, 7), "SELECT:");
    EXPECT_EQ(h.Row(23), c.row23);
    EXPECT_TRUE(SameValues(h.session.calc, before)) << c.method << c.name;

    // R then opens the form with the values it had.
    h.Run(Go(ScreenId::ResultMenu, *MethodFromNumber(c.method)), "r");
    EXPECT_EQ(h.Row(8),
              c.method == 4 ? "Enter value for Tj < 150 >?" : "Enter value for Tj < 125 >?");
  }
}

TEST_F(SaveLoad, MissingFileFromTheAtoCResultMenuGoesToTheMethodMenuWithItsNotice) {
  test::Harness h;
  // A missing file leads away from the A to C result menu, unlike a damaged one; method D stays on
  // its own menu in both cases.
  h.Run(Go(ScreenId::MethodMenu), "1n125\r25\r30\r1.5\r.5\rnlMISSING\r");
  EXPECT_EQ(h.Row(16), "[ X ] Exit to main menu");
  EXPECT_EQ(h.Row(24), "FILE NOT LOADED: File not found");
  EXPECT_EQ(h.session.calc.Tj, 0);  // the method menu zeroes its values, as always
}

TEST_F(SaveLoad, LoadNoticeLooksLikeTheSaveNoticeAndGoesAtTheNextChoice) {
  WriteFile("BAD.USR", "");
  const std::string form = "1n125\r25\r30\r1.5\r.5\rn";
  test::Harness saved;
  // The failed save supplies the attributes that both load notices are compared with.
  saved.Run(Go(ScreenId::MethodMenu), form + "snodir/X\r");
  ASSERT_EQ(saved.Row(24), "FILE NOT SAVED: Path not found");

  test::Harness loaded;
  loaded.Run(Go(ScreenId::MethodMenu), form + "lBAD\r");
  ASSERT_EQ(loaded.Row(24), "FILE NOT LOADED: Input past end of file");
  test::Harness menu;  // from the load-first prompt: the method menu's notice
  menu.Run(Go(ScreenId::MethodMenu), "1yBAD\r");
  ASSERT_EQ(menu.Row(24), "FILE NOT LOADED: Input past end of file");
  // Column 1 is in the fixed words, column 17 is where the save's reason starts, and column 40 is
  // just past the longer notice (39 characters), so the rest of the row is compared too.
  for (int col : {1, 17, 40}) {
    EXPECT_EQ(loaded.screen().At(24, col).attr, saved.screen().At(24, col).attr) << col;
    EXPECT_EQ(menu.screen().At(24, col).attr, saved.screen().At(24, col).attr) << col;
  }

  // The next choice takes it away: C on the result menu, 2 on the method menu.
  test::Harness cleared;
  cleared.Run(Go(ScreenId::MethodMenu), form + "lBAD\rc");
  EXPECT_EQ(cleared.Cells(23, 34, 12), "DATA CLEARED");
  EXPECT_EQ(cleared.Row(24), "");
  test::Harness next;
  next.Run(Go(ScreenId::MethodMenu), "1yBAD\r2");
  EXPECT_EQ(next.Row(20), "Do you have a file that you wish to load first (Y/N)");
  EXPECT_EQ(next.Row(24), "");
}

TEST_F(SaveLoad, MethodDLoadThatFailsAfterASaveComesBackToTheResultMenu) {
  test::Harness h;
  h.session.calc.Method = 4;
  h.session.calc.Rca = 5;
  // Puts the screen handler in force, as a finished save leaves it, so that the load starts from
  // that state and not from the trap.
  h.session.errors.SetScreenHandler(ResultMenuHandlerCode(Method::D));
  h.Type("lMISSING\r");
  // The menu does not return after the failed load: it waits for another choice, and with no key
  // left that wait ends the run.
  EXPECT_THROW(ResultMenu(h.session, Method::D), TerminalEnded);
  EXPECT_EQ(h.session.calc.Rca, 5);
  EXPECT_EQ(h.Row(24), "FILE NOT LOADED: File not found");
  EXPECT_EQ(h.session.errors.handler(), HandlerKind::Trap);
}

}  // namespace
}  // namespace heatsink
