/*
 * Turns key scripts into keys, runs the program on them and compares the resulting screen with a
 * stored dump. A script goes through ParseKeys into the terminal's queue, and Run lets the program
 * read it until the program ends or the keys run out. Row and Cells then read the console's screen
 * as the run left it. A mistake in a script or an absent fixture is reported as a test failure,
 * not thrown.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "console/cp437_text.h"

namespace heatsink::test {
namespace {

// 1-12 for "F1" to "F12", else 0.
int FunctionKeyNumber(std::string_view name) {
  // At most two digits get past this, so number stays below 100 and cannot overflow: "F12" goes 1,
  // then 12, while "F13" and "F0" fall to 0 at the range check.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 12 ? number : 0;
}

}  // namespace

std::vector<Key> ParseKeys(std::string_view script) {
  static const std::map<std::string, Key, std::less<>> kNamed = {
      {"Esc", Key::Char(kEscape)},
      {"Enter", Key::Char(kEnter)},
      {"Bksp", Key::Char(kBackspace)},
      {"Tab", Key::Char(kTab)},
      {"Ctrl+C", Key::Char(kCtrlC)},
      {"Left", Key::Named(KeyKind::Left)},
      {"Right", Key::Named(KeyKind::Right)},
      {"Up", Key::Named(KeyKind::Up)},
      {"Down", Key::Named(KeyKind::Down)},
      {"Home", Key::Named(KeyKind::Home)},
      {"End", Key::Named(KeyKind::End)},
      {"Ins", Key::Named(KeyKind::Insert)},
      {"Del", Key::Named(KeyKind::Delete)},
      {"PgUp", Key::Named(KeyKind::PageUp)},
      {"PgDn", Key::Named(KeyKind::PageDown)},
      {"CtrlLeft", Key::Named(KeyKind::CtrlLeft)},
      {"CtrlRight", Key::Named(KeyKind::CtrlRight)},
      {"CtrlEnd", Key::Named(KeyKind::CtrlEnd)},
      {"Unknown", Key::Named(KeyKind::Unknown)},
  };
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      keys.push_back(Key::Char(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) {
      ADD_FAILURE() << "unterminated key name in the key script: \"" << script.substr(i) << "\"";
      break;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    // Left on the closing brace, which the loop's own increment then steps over.
    i = close;
    if (auto it = kNamed.find(name); it != kNamed.end()) {
      keys.push_back(it->second);
    } else if (const int function = FunctionKeyNumber(name); function != 0) {
      keys.push_back(Key::Named(KeyKind::Function, static_cast<std::uint8_t>(function)));
    } else if (name.size() == 4 && name.substr(0, 3) == "Alt") {
      keys.push_back(Key::Named(KeyKind::Alt, static_cast<std::uint8_t>(name[3])));
    } else {
      // The bad name adds no key, but parsing goes on, so one run reports every unknown name in
      // the script.
      ADD_FAILURE() << "unknown key name {" << name << "}";
    }
  }
  return keys;
}

void Harness::Type(std::string_view script) {
  for (const Key& key : ParseKeys(script)) terminal.Push(key);
}

std::optional<Ending> Harness::Run(Next first, std::string_view script) {
  Type(script);
  try {
    return RunProgram(session, std::move(first));
  } catch (const TerminalEnded& ended) {
    // Another exit status fails the test here, yet the caller still gets nullopt.
    EXPECT_EQ(ended.exit_status, ScriptedTerminal::kScriptEnded);
    return std::nullopt;
  }
}

std::string Harness::Row(int row) const {
  std::string text = console.screen().RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Harness::Cells(int row, int col, int length) const {
  std::string codes;
  // Stops at the row's last column: Cells(1, 78, 10) gives the three cells 78 to 80.
  for (int c = col; c < col + length && c <= Screen::kCols; ++c)
    codes += static_cast<char>(console.screen().At(row, c).ch);
  return Utf8FromCp437(codes);
}

void ExpectMatchesFixture(const std::string& actual, const std::string& name) {
  const std::string path = std::string(HEATSINK_FIXTURES) + "/" + name;
  const char* update = std::getenv("HEATSINK_UPDATE_FIXTURES");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed ASSERT returns from this function only; the calling test goes on.
  ASSERT_TRUE(in) << "missing fixture " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen differs from fixture " << name;
}

}  // namespace heatsink::test
