// selector's command line: --rate and --select read into a request whose
// values are checked and in the sizing library's units (the command line
// speaks millimetres). Pure: it reads no file and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

enum class OutputFormat { kTable, kJson };

// Defaults of the dimensions --rate does not need typed (mm).
inline constexpr double kDefaultBaseMm = 5;
inline constexpr double kDefaultFinThicknessMm = 1.5;
// --rate's power when neither --power nor --sink-rise is given (W).
inline constexpr double kDefaultPower = 10;
inline constexpr double kDefaultAmbient = 25;  // °C
inline constexpr double kDefaultMarginPercent = 10;

struct RateRequest {
  sizing::PlateFinSink sink;    // fin_count is 0 when the best count is asked for
  bool best_fin_count = false;  // --fins best, or no --fins
  sizing::Conditions conditions;
  sizing::Footprint footprint;
  OutputFormat format = OutputFormat::kTable;
};

// The values a saved calculation can give, as typed; a typed one wins over
// the file's.
struct TypedRequirement {
  std::optional<double> rsa_max;  // °C/W
  std::optional<double> power;    // W
  std::optional<double> ambient;  // °C
  std::optional<double> rjc;      // °C/W
  std::optional<double> rcs;      // °C/W
};

struct SelectRequest {
  // Everything but the values of TypedRequirement, which stay at their
  // defaults here until the requirement is put together.
  sizing::Requirement requirement;
  TypedRequirement typed;
  std::string from_file;  // empty: none
  sizing::SearchOptions options;
  OutputFormat format = OutputFormat::kTable;
};

struct HelpRequest {};
struct VersionRequest {};
// No argument at all: the place of the full-screen program.
struct NoArguments {};

using Request = std::variant<NoArguments, HelpRequest, VersionRequest, RateRequest, SelectRequest>;

// args are the arguments after the program's name. A failure's reason is
// one line for standard error, without the program's name.
sizing::Outcome<Request> ParseCommandLine(const std::vector<std::string_view>& args);

std::string_view UsageText();    // --help
std::string_view ShortUsage();   // no arguments
std::string_view VersionLine();  // --version

}  // namespace heatsink::selector
