/*
 * Turns a calculation into one line of text and back. For a save, SavedCalcFromState copies
 * members of CalcState into a SavedCalc record and SavedCalcLine writes it out. For a load,
 * LoadSavedCalc fetches the bytes, ParseSavedCalc checks them into a record, and ApplySavedCalc or
 * InputsOf takes the values from it. Both directions go through the same two field tables, so
 * reordering a table changes the file format.
 */
#include "calc/saved_calc_file.h"

#include <array>
#include <cerrno>
#include <optional>

#include "calc/calc_variant.h"
#include "calc/method_form.h"
#include "calc/methods.h"
#include "console/cp437.h"
#include "console/number_format.h"
#include "console/run_time_error.h"
#include "console/text_to_number.h"

namespace heatsink {
namespace {

// Keeps only a view, so the text must outlive the reader.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // Skips blanks and line ends, then takes the characters up to the next comma or line end as one
  // field. In "1,,2" the second call gets an empty field, because commas are not skipped with the
  // blanks.
  FileResult<float> Next() {
    while (pos_ < text_.size() && IsBlankOrLineEnd(text_[pos_])) ++pos_;
    // Text that stops after a comma also ends here: "1," gives one number, then this error.
    if (pos_ >= text_.size()) return FileError{error::kInputPastEndOfFile};
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n')
      ++end;
    const std::string_view field = text_.substr(pos_, end - pos_);
    // A comma is consumed with its field; a line end stays and is skipped by the next call.
    pos_ = end < text_.size() && text_[end] == ',' ? end + 1 : end;
    try {
      const NumberScan scan = ScanNumber(field);
      if (!scan.has_digits) return FileError{error::kIllegalFunctionCall};
      return ToSingle(scan.value);
    } catch (const RunTimeError& e) {
      // Turns the exception into a returned error, so callers have one kind of failure to test.
      return FileError{e.number()};
    }
  }

 private:
  static bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string SavedCalcFileName(std::string_view typed) { return TypedFileName(typed, ".USR"); }

std::string TypedFileName(std::string_view typed, std::string_view extension) {
  std::string name;
  for (const char code : typed) {
    // The unsigned value is needed for the table index below: a plain char may be negative for
    // codes from 0x80 up.
    const auto byte = static_cast<unsigned char>(code);
    // Printable ASCII is its own UTF-8; every other code is the glyph the
    // screen shows for it.
    if (byte == 0 || (byte >= 0x20 && byte < 0x7F)) {
      name.push_back(code);
    } else {
      name.append(kCp437Utf8[byte]);
    }
  }
  name.append(extension);
  return name;
}

namespace {

// The values of each form, in the order of the file.
using Field = float CalcState::*;
constexpr std::array<Field, kAtoCValueCount> kAtoCFields = {
    &CalcState::Tj,  &CalcState::Ta,  &CalcState::Pd, &CalcState::Rjc,
    &CalcState::Rcs, &CalcState::Rsa, &CalcState::Tc, &CalcState::Ts};
constexpr std::array<Field, kMethodDValueCount> kMethodDFields = {&CalcState::Tj,  &CalcState::Ta,
                                                                  &CalcState::Pd,  &CalcState::Rjc,
                                                                  &CalcState::Rcs, &CalcState::Rca};

template <std::size_t N>
std::vector<float> Values(const CalcState& c, const std::array<Field, N>& fields) {
  std::vector<float> values;
  for (Field field : fields) values.push_back(c.*field);
  return values;
}

// Counterpart of Values: element i goes to the member at place i in the table. With too few values
// nothing is written, so c is never half filled.
template <std::size_t N>
void Apply(const std::vector<float>& values, CalcState& c, const std::array<Field, N>& fields) {
  if (values.size() < N) return;
  for (std::size_t i = 0; i < N; ++i) c.*fields[i] = values[i];
}

// A file holds the form of values its method's variant writes; a number
// that names no method, the A-C form.
bool HoldsMethodDForm(float file_method) {
  const std::optional<Method> method = MethodFromNumber(file_method);
  return method && VariantOf(*method).file_form == SavedCalcForm::MethodD;
}

}  // namespace

// The caller chooses the form, but a load derives it from the method number, so the two must
// agree. Method 1 written with the six method-D values would fail to parse, as eight are expected.
SavedCalc SavedCalcFromState(const CalcState& c, SavedCalcForm form) {
  return {c.Method,
          form == SavedCalcForm::MethodD ? Values(c, kMethodDFields) : Values(c, kAtoCFields)};
}

// The record's own number picks the form, whatever method c holds. Members outside that form keep
// their values: a method-D record leaves Rsa, Tc and Ts alone.
void ApplySavedCalc(const SavedCalc& saved, CalcState& c) {
  if (HoldsMethodDForm(saved.file_method)) {
    Apply(saved.values, c, kMethodDFields);
  } else {
    Apply(saved.values, c, kAtoCFields);
  }
}

std::optional<SavedInputs> InputsOf(const SavedCalc& saved) {
  const std::optional<Method> method = MethodFromNumber(saved.file_method);
  if (!method) return std::nullopt;
  // A scratch state lets ApplySavedCalc map positions to members, so the file order isn't repeated
  // here.
  CalcState c;
  ApplySavedCalc(saved, c);
  const auto asked = [&](CalcField field) {
    return FormAsksFor(*method, field) ? std::optional<float>(c.*field) : std::nullopt;
  };
  return SavedInputs{*method,
                     c.Ta,
                     c.Pd,
                     c.*VariantOf(*method).result,
                     asked(&CalcState::Tj),
                     asked(&CalcState::Rjc),
                     asked(&CalcState::Rcs)};
}

std::string SavedCalcLine(const SavedCalc& saved) {
  std::string line = FormatNumberForFile(saved.file_method);
  for (float value : saved.values) {
    line.append(",");
    line.append(FormatNumberForFile(value));
  }
  line.append("\r\n");
  return line;
}

// Stops at the first bad field and returns its error, never a partly read record. Text after the
// last expected value is not looked at.
FileResult<SavedCalc> ParseSavedCalc(std::string_view text) {
  FieldReader reader(text);
  SavedCalc read;
  FileResult<float> method = reader.Next();
  if (!method) return FileError{method.error()};
  const float m = read.file_method = method.value();
  // Must come before the form is chosen, since HoldsMethodDForm would take an unknown number for
  // the A-C form.
  if (!MethodFromNumber(m)) return FileError{error::kIllegalFunctionCall};
  read.values.resize(HoldsMethodDForm(m) ? kMethodDValueCount : kAtoCValueCount);
  for (float& value : read.values) {
    FileResult<float> field = reader.Next();
    if (!field) return FileError{field.error()};
    value = field.value();
  }
  return read;
}

FileResult<SavedCalc> LoadSavedCalc(FileStore& files, const std::string& name) {
  const FileResult<std::string> bytes = files.Load(name, kMaxSavedCalcBytes);
  if (!bytes) return FileError{bytes.error()};
  return ParseSavedCalc(bytes.value());
}

}  // namespace heatsink
