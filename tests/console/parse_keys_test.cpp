// The key scripts the screen tests are written in: a script that cannot be
// read fails its test at once instead of hanging it or typing other keys.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace heatsink {
namespace {

TEST(ParseKeys, PlainCharactersAndNamedKeys) {
  const std::vector<Key> expected = {Key::Char('a'),
                                     Key::Char(kEscape),
                                     Key::Named(KeyKind::Function, 12),
                                     Key::Named(KeyKind::Alt, 'X'),
                                     Key::Named(KeyKind::CtrlLeft),
                                     Key::Char(kEnter)};
  EXPECT_EQ(test::ParseKeys("a{Esc}{F12}{AltX}{CtrlLeft}\r"), expected);
}

TEST(ParseKeys, MalformedScriptsFailTheTest) {
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("1n{Esc"), "unterminated key name");
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("{"), "unterminated key name");
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("{Escape}"), "unknown key name {Escape}");
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("{F}"), "unknown key name {F}");
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("{Fx}"), "unknown key name {Fx}");
  EXPECT_NONFATAL_FAILURE(test::ParseKeys("{F13}"), "unknown key name {F13}");
}

}  // namespace
}  // namespace heatsink
