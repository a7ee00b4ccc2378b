/*
 * Compares the selector's JSON output with exact expected text. The string cases go straight
 * through JsonString; the writer case chains calls on one JsonWriter, closes what it opened, then
 * reads text(), so commas, nesting and number format are checked together.
 */
#include "selector/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace heatsink::selector {
namespace {

TEST(SelectorJsonString, EscapesWhatJsonMustAndKeepsUtf8) {
  const struct {
    // std::string, since a C string would end at the NUL of the last case. Each byte of a
    // malformed sequence becomes its own U+FFFD: the three-byte surrogate gives three.
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t\x01\x1f\x7f", "\"\\n\\r\\t\\u0001\\u001f\\u007f\""},
      {"RΘsa 5 °C/W", "\"RΘsa 5 °C/W\""},
      {"\xF0\x9F\x94\xA5", "\"\xF0\x9F\x94\xA5\""},
      // Not UTF-8: a stray byte, an overlong NUL, a surrogate, a cut sequence.
      {"a\xFF-b", "\"a\xEF\xBF\xBD-b\""},
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"x\xE2\x82", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {std::string("n\0l", 3), "\"n\\u0000l\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

TEST(SelectorJsonWriter, SeparatesMembersAtEveryDepth) {
  JsonWriter json;
  json.BeginObject().Key("a").BeginArray().Number(1).Number(0.1234567).BeginObject();
  json.Key("b").Null().EndObject().EndArray();
  // JSON has no NaN or infinity, so both come out as null.
  json.Key("c").Bool(true).Key("d").Number(std::nan("")).Key("e").Number(-INFINITY);
  json.Key("f").BeginArray().EndArray().Key("g").Integer(-3).Key("h").Number(2.5e-7);
  json.EndObject();
  EXPECT_EQ(
      json.text(),
      R"({"a":[1,0.123457,{"b":null}],"c":true,"d":null,"e":null,"f":[],"g":-3,"h":2.5e-07})");
}

}  // namespace
}  // namespace heatsink::selector
