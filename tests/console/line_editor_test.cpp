/*
 * Feeds scripted keys to LineEditor one by one and checks the text, the cursor and the outcome
 * each key reports. The editor only changes its own line and tells the caller when to ring, accept
 * or break. TakeItem is tested apart from it: it turns a finished line into one item, or refuses
 * it.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace heatsink {
namespace {

// The cursor counts from 0, so after typing abc it is 3, just past the text.
struct EditCase {
  const char* keys;
  const char* text;
  std::size_t cursor;
};

// Counts bells only when given a counter, and adds to it, so callers reset it between scripts.
// Other outcomes do not stop the script.
std::string Apply(LineEditor& editor, const char* script, int* bells = nullptr) {
  for (const Key& key : test::ParseKeys(script)) {
    const auto outcome = editor.Apply(key);
    if (bells && outcome == LineEditor::Outcome::Bell) ++*bells;
  }
  return editor.text();
}

TEST(LineEditor, EditingKeys) {
  // Tab fills with blanks up to the next multiple of 8: after ab it adds six, and the c then
  // leaves the cursor at 9. Literals are split after a control code because a hex escape takes in
  // every hex digit that follows it.
  const EditCase cases[] = {
      {"abc", "abc", 3},
      {"abc{Left}{Left}X", "aXc", 2},    // overwrite
      {"abc{Home}{Ins}XY", "XYabc", 2},  // insert
      {"abc{Bksp}", "ab", 2},
      {"abc{Home}{Bksp}", "bc", 0},  // at the start: the character at the cursor
      {"abc{Home}{Del}", "bc", 0},
      {"ab{Right}", "ab ", 3},  // Right at the end adds a blank
      {"abc{Home}{End}", "abc", 3},
      {"abc\x0b"
       "Z",
       "Zbc", 1},  // Ctrl+K is Home
      {"abc\x0b\x0e"
       "Z",
       "abcZ", 4},  // Ctrl+N is End
      {"one two{CtrlLeft}X", "one Xwo", 5},
      {"one two{Home}{CtrlRight}X", "one Xwo", 5},
      {"one two\x02\x02"
       "X",
       "Xne two", 1},  // Ctrl+B twice
      {"a,b c{Home}\x06"
       "X",
       "a,X c", 3},  // Ctrl+F: start of the next word
      {"abc{Esc}", "", 0},
      {"abc\x15", "", 0},  // Ctrl+U
      {"abcdef{Left}{Left}{Left}{CtrlEnd}", "abc", 3},
      {"abcdef{Left}{Left}\x05", "abcd", 4},  // Ctrl+E
      {"ab{Tab}c", "ab      c", 9},
      {"{Tab}", "        ", 8},
      {"ab{Home}\x12"
       "X",
       "Xab", 1},                          // Ctrl+R is Insert
      {"ab{Home}{Ins}{Right}X", "aX", 2},  // Right ends insert mode
      {"ab{F1}{Up}{Down}{PgUp}{AltQ}{Unknown}\x01", "ab", 2},
  };
  for (const EditCase& c : cases) {
    LineEditor editor;
    EXPECT_EQ(Apply(editor, c.keys), c.text) << c.keys;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.keys;
  }
}

TEST(LineEditor, BellForKeysThatDoNothingAndAtTheLimit) {
  LineEditor editor;
  int bells = 0;
  Apply(editor, "{Up}{Down}{PgDn}\x01{F5}", &bells);
  EXPECT_EQ(bells, 4);  // function keys are silent
  bells = 0;
  // Exactly 255 characters fit without a bell. After that the 8 and the Tab ring once each and
  // leave the text as it was.
  Apply(editor, std::string(255, '7').c_str(), &bells);
  EXPECT_EQ(bells, 0);
  Apply(editor, "8{Tab}", &bells);
  EXPECT_EQ(bells, 2);
  EXPECT_EQ(editor.text(), std::string(255, '7'));
}

TEST(LineEditor, EnterAcceptsAndCtrlCBreaks) {
  LineEditor editor;
  EXPECT_EQ(editor.Apply(Key::Char(kEnter)), LineEditor::Outcome::Accepted);
  EXPECT_EQ(editor.Apply(Key::Char(kCtrlC)), LineEditor::Outcome::Break);
}

TEST(TakeItem, ItemRules) {
  struct Case {
    const char* line;
    bool accepted;
    const char* item;
  };
  // A comma refuses the line unless it is inside quotes. A quoted item may be followed by blanks
  // only, and a missing closing quote lets the item run to the end of the line. Outer blanks and
  // tabs are cut from unquoted text, and an empty line is a valid empty item.
  const Case cases[] = {
      {"  12.5  ", true, "12.5"},
      {"12,5", false, ""},
      {"\"12\"", true, "12"},
      {"\"12\"x", false, ""},
      {" \"a,b", true, "a,b"},
      {"\t x y ", true, "x y"},
      {"", true, ""},
      {"\"12\"  ", true, "12"},
      {"a,", false, ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> item = TakeItem(c.line);
    EXPECT_EQ(item.has_value(), c.accepted) << c.line;
    if (c.accepted) {
      EXPECT_EQ(*item, c.item) << c.line;
    }
  }
}

}  // namespace
}  // namespace heatsink
