// A small writer of one JSON text, for selector's --json: objects, arrays,
// strings escaped to valid UTF-8 JSON, finite numbers, booleans and null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace heatsink::selector {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the open object.
  JsonWriter& Key(std::string_view name);

  JsonWriter& String(std::string_view text);
  // %.6g; JSON has no NaN or infinity, so a value that is not finite is null.
  JsonWriter& Number(double value);
  JsonWriter& Integer(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& text() const { return text_; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string text_;
  // One entry per open object or array: whether a member has been written.
  std::vector<bool> has_members_;
  bool after_key_ = false;
};

// text as a JSON string, quotes included. Control characters are escaped;
// bytes that are not UTF-8 (a file name can hold any) become U+FFFD, so
// that the output is always valid JSON.
std::string JsonString(std::string_view text);

}  // namespace heatsink::selector
