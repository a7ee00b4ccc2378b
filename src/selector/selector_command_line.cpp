/*
 * Reads the selector's arguments into one Request: no arguments, help, version, the rating of one
 * sink or a selection of sinks. ParseCommandLine gathers the options against kOptions, settles the
 * mode, refuses options of the other mode and hands the rest to ReadRate or ReadSelect. Those two
 * share the readers for material, finish, cooling, footprint and ambient, which look options up by
 * name. A fault in any of them is thrown as BadCommandLine and comes back as a failed Outcome, so
 * only the first fault found is reported. The usage and version texts stand at the end.
 */
#include "selector/selector_command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "flow/program_notices.h"
#include "sizing/materials.h"

#ifndef HEATSINK_VERSION
#error "HEATSINK_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace heatsink::selector {
namespace {

using sizing::Outcome;

// A fault found deep in the reading of one value; ParseCommandLine turns it
// into its failure, so that every check is one line.
struct BadCommandLine {
  // Becomes the text of the failure as it stands, so it has to name the option itself.
  std::string reason;
};

// Being noreturn, it lets functions such as ReadMaterial end on a refusal without a return after
// it.
[[noreturn]] void Refuse(std::string reason) { throw BadCommandLine{std::move(reason)}; }

// Bits, so that one option can belong to both modes and NotFor can test it with a single &.
enum Modes : unsigned { kRateMode = 1, kSelectMode = 2, kBothModes = kRateMode | kSelectMode };

struct KnownOption {
  std::string_view name;  // without its dashes
  // When false, a value joined with = is refused; when true, the value follows = or is the next
  // argument.
  bool takes_value;
  unsigned modes;
};

// The options known, and the modes that take them. rate and select are marked for both modes, or
// NotFor would have to make an exception for them. GivenOptions keeps pointers into this table,
// which lasts as long as the program. A new option needs a row here, a reader below and a line in
// UsageText.
constexpr KnownOption kOptions[] = {
    {"rate", false, kBothModes},         {"select", false, kBothModes},
    {"help", false, kBothModes},         {"version", false, kBothModes},
    {"json", false, kBothModes},         {"material", true, kBothModes},
    {"finish", true, kBothModes},        {"emissivity", true, kBothModes},
    {"no-radiation", false, kBothModes}, {"ambient", true, kBothModes},
    {"power", true, kBothModes},         {"air", true, kBothModes},
    {"orientation", true, kBothModes},   {"air-speed", true, kBothModes},
    {"source", true, kBothModes},        {"case-style", true, kBothModes},
    {"width", true, kRateMode},          {"length", true, kRateMode},
    {"fin-height", true, kRateMode},     {"base", true, kRateMode},
    {"fins", true, kRateMode},           {"fin-thickness", true, kRateMode},
    {"sink-rise", true, kRateMode},      {"rsa-max", true, kSelectMode},
    {"margin", true, kSelectMode},       {"max-width", true, kSelectMode},
    {"max-length", true, kSelectMode},   {"max-height", true, kSelectMode},
    {"rank", true, kSelectMode},         {"from-file", true, kSelectMode},
    {"rjc", true, kSelectMode},          {"rcs", true, kSelectMode},
};

// Names must match whole and in the same case: neither "mat" nor "Material" finds "material". Null
// means that the option is unknown.
const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& known : kOptions)
    if (known.name == name) return &known;
  return nullptr;
}

std::string Quoted(std::string_view text) {
  // Appended, not added up: g++ 12 at -O3 warns falsely (-Wrestrict) on
  // "\"" + std::string(text).
  std::string quoted = "\"";
  quoted.append(text);
  quoted += '"';
  return quoted;
}

std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The options as given, in order; a later one of the same name wins.
class GivenOptions {
 public:
  // Keeps a pointer to the table row and a view of the value, not copies: the characters of the
  // arguments must outlive this object.
  void Add(const KnownOption& known, std::string_view value) { given_.push_back({&known, value}); }

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Nothing means that the option was not given. An option given as "--width=" has a value, an
  // empty one, which is left to its reader to refuse.
  std::optional<std::string_view> Value(std::string_view name) const {
    const Given* found = Find(name);
    if (found == nullptr) return std::nullopt;
    return found->value;
  }
  // The first option given that the mode does not take.
  const KnownOption* NotFor(unsigned mode) const {
    // Goes forward, unlike Find, so that the option reported is the leftmost one that does not
    // fit.
    for (const Given& g : given_)
      if ((g.known->modes & mode) == 0) return g.known;
    return nullptr;
  }

 private:
  struct Given {
    const KnownOption* known;
    std::string_view value;
  };
  // Searches from the back, which is what makes the last one win: after --width 40 --width 50 the
  // width is 50.
  const Given* Find(std::string_view name) const {
    for (auto it = given_.rbegin(); it != given_.rend(); ++it)
      if (it->known->name == name) return &*it;
    return nullptr;
  }
  std::vector<Given> given_;
};

// A plain decimal number, all of the text: no blanks, no trailing
// characters, nothing that is not finite. from_chars, because it reads the
// same in every locale.
double Number(std::string_view option, std::string_view text) {
  std::string_view digits = text;
  // from_chars takes no leading plus, so one is dropped: "+5" reads as 5. In "+-5" the plus is
  // left in place, so that it is refused and not read as -5.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  double value = 0;
  const char* const end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Tested before the general check, so that 1e999 is called out of range and not "not a number".
  if (error == std::errc::result_out_of_range)
    Refuse("--" + std::string(option) + ": " + Quoted(text) + " is out of range");
  // A stop short of the end catches trailing text, as in "40mm". The isfinite test is needed
  // because from_chars reads "inf" and "nan" without an error.
  if (digits.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
    Refuse("--" + std::string(option) + ": " + Quoted(text) + " is not a number");
  return value;
}

// Returns the value, so that a check can wrap a reading in one expression. The limit itself is
// refused, and the unit serves only the message: "--ambient must be above -273.15 °C, not -300".
double Above(std::string_view option, double value, double limit, std::string_view unit) {
  // Negated, not written as value <= limit, so that a NaN would be refused too.
  if (!(value > limit))
    Refuse("--" + std::string(option) + " must be above " + Shown(limit) + " " + std::string(unit) +
           ", not " + Shown(value));
  return value;
}

// Like Above, but the limit itself passes: an air speed of 0 m/s is accepted.
double AtLeast(std::string_view option, double value, double limit, std::string_view unit) {
  if (!(value >= limit))
    Refuse("--" + std::string(option) + " must be " + Shown(limit) + " " + std::string(unit) +
           " or more, not " + Shown(value));
  return value;
}

// A length typed in millimetres, in metres.
double Length(std::string_view option, std::string_view text) {
  // The check comes before the scaling, so that a refusal shows the millimetres that were typed.
  // 40 gives 0.04.
  return Above(option, Number(option, text), 0, "mm") * 1e-3;
}

// Nothing stands for an option not given, which lets callers add a default with value_or. One that
// is given but bad still throws.
std::optional<double> OptionalLength(const GivenOptions& given, std::string_view option) {
  const auto text = given.Value(option);
  if (!text) return std::nullopt;
  return Length(option, *text);
}

// Checks only that the text is a number; the range is left to the caller, since it differs from
// option to option.
std::optional<double> OptionalNumber(const GivenOptions& given, std::string_view option) {
  const auto text = given.Value(option);
  if (!text) return std::nullopt;
  return Number(option, *text);
}

// "6063-T5, 6061-T6, copper"
template <typename T, typename Name>
std::string Names(std::span<const T> items, Name name) {
  std::string list;
  for (const T& item : items) {
    if (!list.empty()) list += ", ";
    list += name(item);
  }
  return list;
}

// Ignores case for the letters A to Z alone, whatever the locale; other bytes must be equal.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // In ASCII a small letter stands 32 above its capital: 'A' is 65 and 'a' is 97.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The default serves only when the option is absent; an unknown name is refused. The names in the
// message come from the list of materials, so they follow it when it changes.
sizing::Material ReadMaterial(const GivenOptions& given) {
  const auto text = given.Value("material");
  if (!text) return sizing::DefaultMaterial();
  if (auto material = sizing::FindMaterial(*text)) return *material;
  Refuse("--material: no material " + Quoted(*text) + " (" +
         Names(sizing::Materials(), [](const sizing::Material& m) { return std::string(m.name); }) +
         ")");
}

sizing::Finish ReadFinish(const GivenOptions& given) {
  const auto text = given.Value("finish");
  const auto emissivity = given.Value("emissivity");
  // Both would set the same surface property, so neither is preferred over the other.
  if (text && emissivity) Refuse("--finish and --emissivity: give one of them");
  if (emissivity) {
    const double e = Number("emissivity", *emissivity);
    // 0 is refused and 1 accepted; the two sided test does not fit Above or AtLeast.
    if (!(e > 0 && e <= 1)) Refuse("--emissivity must be above 0 and at most 1, not " + Shown(e));
    return sizing::CustomFinish(e);
  }
  if (!text) return sizing::DefaultFinish();
  if (auto finish = sizing::FindFinish(*text)) return *finish;
  Refuse("--finish: no finish " + Quoted(*text) + " (" +
         Names(sizing::Finishes(), [](const sizing::Finish& f) { return std::string(f.name); }) +
         ")");
}

struct OrientationName {
  std::string_view name;
  sizing::Orientation orientation;
};
// horizontal and down have no correlation: they are taken so that the
// rating can say so in its own words.
constexpr OrientationName kOrientations[] = {
    {"vertical", sizing::Orientation::kFinsVertical},
    {"up", sizing::Orientation::kBaseHorizontalUp},
    {"horizontal", sizing::Orientation::kFinsHorizontal},
    {"down", sizing::Orientation::kBaseHorizontalDown},
};

// Case does not matter, so "UP" reads as "up". The value is used for still and forced air alike.
sizing::Orientation ReadOrientation(const GivenOptions& given) {
  const auto text = given.Value("orientation");
  if (!text) return sizing::Orientation::kFinsVertical;
  for (const OrientationName& o : kOrientations)
    if (SameWord(o.name, *text)) return o.orientation;
  Refuse("--orientation: no orientation " + Quoted(*text) + " (" +
         Names(std::span<const OrientationName>(kOrientations),
               [](const OrientationName& o) { return std::string(o.name); }) +
         ")");
}

// The speed is what decides: --air-speed 2 alone means forced air, and without a speed the air is
// still. --air is only checked for agreement with it.
sizing::Cooling ReadCooling(const GivenOptions& given) {
  const auto air = given.Value("air");
  const auto speed = given.Value("air-speed");
  if (air && !SameWord(*air, "still") && !SameWord(*air, "forced"))
    Refuse("--air: " + Quoted(*air) + " is neither \"still\" nor \"forced\"");
  const bool still = air && SameWord(*air, "still");
  if (still && speed) Refuse("--air-speed and --air still: give one of them");
  // The word was checked above, so an --air that is not still can only be forced.
  if (air && !still && !speed) Refuse("--air forced needs --air-speed (m/s)");
  const sizing::Orientation orientation = ReadOrientation(given);
  if (!speed) return sizing::StillAir{orientation};
  return sizing::ForcedAir{AtLeast("air-speed", Number("air-speed", *speed), 0, "m/s"),
                           orientation};
}

sizing::Footprint ReadFootprint(const GivenOptions& given) {
  const auto source = given.Value("source");
  const auto style = given.Value("case-style");
  if (source && style) Refuse("--source and --case-style: give one of them");
  if (style) {
    if (auto footprint = sizing::FindCaseStyleFootprint(*style)) return *footprint;
    Refuse(
        "--case-style: no case style " + Quoted(*style) + " (" +
        Names(sizing::CaseStyleFootprints(), [](const sizing::Footprint& f) { return f.label; }) +
        ")");
  }
  // Without --source or --case-style the device is taken to cover the whole base, as with "whole".
  if (!source || SameWord(*source, "whole")) return sizing::WholeBaseFootprint();
  // The first x parts the sides: "10x15" gives "10" and "15". "10x15x2" leaves "15x2" for the
  // second side, which Number refuses.
  const std::size_t x = source->find_first_of("xX");
  // Refuse throws, so the code after a call to bad runs only when an x was found.
  const auto bad = [&] {
    Refuse("--source: " + Quoted(*source) + " is neither WxL in mm (e.g. 10x15) nor \"whole\"");
  };
  if (x == std::string_view::npos) bad();
  double sides[2] = {0, 0};
  const std::string_view parts[2] = {source->substr(0, x), source->substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    // Number would quote just one side. Its fault is replaced by one that quotes the whole value
    // and shows the form expected.
    try {
      sides[i] = Number("source", parts[i]);
    } catch (const BadCommandLine&) {
      bad();
    }
    // Outside the try, so that "0x15" gets this message and not the one about the form.
    if (!(sides[i] > 0)) Refuse("--source: " + Quoted(*source) + ": both sides must be above 0 mm");
  }
  return sizing::RectangleFootprint(sides[0] * 1e-3, sides[1] * 1e-3);
}

double ReadAmbient(std::string_view text) {
  // Absolute zero itself is refused. The value stays in °C.
  return Above("ambient", Number("ambient", text), -273.15, "°C");
}

// nothing: the best count for the other dimensions.
std::optional<int> ReadFinCount(std::string_view text) {
  if (SameWord(text, "best")) return std::nullopt;
  // Read as an int, not through Number, so "8.5" stops at the point and is refused, and so is
  // "+8". A count too large for an int gets the same message.
  int count = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  if (text.empty() || error != std::errc{} || stop != end)
    Refuse("--fins: " + Quoted(text) + " is neither a whole number of fins nor \"best\"");
  if (count < 2) Refuse("--fins: a sink has at least 2 fins, not " + std::to_string(count));
  return count;
}

// Builds the sink, then the conditions, then the footprint. Lengths are turned into metres here,
// and an absent option gets its default.
RateRequest ReadRate(const GivenOptions& given) {
  // The missing options are gathered before refusing, so that one message names them together:
  // with only --length given it reads "--rate needs --width, --fin-height (mm)".
  std::string missing;
  for (std::string_view option : {"width", "length", "fin-height"}) {
    if (given.Has(option)) continue;
    missing += missing.empty() ? "" : ", ";
    missing += "--" + std::string(option);
  }
  if (!missing.empty()) Refuse("--rate needs " + missing + " (mm)");

  RateRequest rate;
  sizing::PlateFinSink& sink = rate.sink;
  // These three can be dereferenced without a test because the loop above has refused their
  // absence.
  sink.width = Length("width", *given.Value("width"));
  sink.length = Length("length", *given.Value("length"));
  sink.fin_height = Length("fin-height", *given.Value("fin-height"));
  sink.base_thickness = OptionalLength(given, "base").value_or(kDefaultBaseMm * 1e-3);
  sink.fin_thickness =
      OptionalLength(given, "fin-thickness").value_or(kDefaultFinThicknessMm * 1e-3);
  const std::optional<int> count = ReadFinCount(given.Value("fins").value_or("best"));
  // When this is set, the 0 stored as fin_count only holds the place, so the flag must be looked
  // at first. A typed count is at least 2 and cannot be mistaken for it.
  rate.best_fin_count = !count;
  sink.fin_count = count.value_or(0);
  sink.material = ReadMaterial(given);
  sink.finish = ReadFinish(given);

  const auto power = given.Value("power");
  const auto rise = given.Value("sink-rise");
  // The heat is stated either as a power or as a rise of the sink, not both. With neither, the
  // default power is used.
  if (power && rise) Refuse("--power and --sink-rise: give one of them");
  sizing::Conditions& conditions = rate.conditions;
  if (rise) {
    conditions.heat = sizing::SinkRise{Above("sink-rise", Number("sink-rise", *rise), 0, "K")};
  } else {
    conditions.heat =
        sizing::Power{power ? Above("power", Number("power", *power), 0, "W") : kDefaultPower};
  }
  const auto ambient = given.Value("ambient");
  conditions.ambient = ambient ? ReadAmbient(*ambient) : kDefaultAmbient;
  conditions.cooling = ReadCooling(given);
  conditions.radiation = !given.Has("no-radiation");
  rate.footprint = ReadFootprint(given);
  return rate;
}

// Keeps the values a saved calculation may also supply in typed, as optionals, so that a typed
// value can be told from an absent one. The other options go straight into the requirement.
SelectRequest ReadSelect(const GivenOptions& given) {
  SelectRequest select;
  TypedRequirement& typed = select.typed;
  typed.rsa_max = OptionalNumber(given, "rsa-max");
  if (typed.rsa_max && !(*typed.rsa_max > 0))
    Refuse("--rsa-max " + Shown(*typed.rsa_max) + " °C/W: no heat sink can do it");
  typed.power = OptionalNumber(given, "power");
  // Called for its check alone; the value is already stored. The same holds for the calls for rjc
  // and rcs below.
  if (typed.power) Above("power", *typed.power, 0, "W");
  // Left unset when not given, and not filled with the default, so that an ambient from the file
  // can still be told to apply.
  if (const auto ambient = given.Value("ambient")) typed.ambient = ReadAmbient(*ambient);
  typed.rjc = OptionalNumber(given, "rjc");
  if (typed.rjc) AtLeast("rjc", *typed.rjc, 0, "°C/W");
  typed.rcs = OptionalNumber(given, "rcs");
  if (typed.rcs) AtLeast("rcs", *typed.rcs, 0, "°C/W");

  // With a file named, --rsa-max and --power may both be absent; without one, both are needed.
  // "--from-file=" gives an empty name, which is refused here.
  if (const auto file = given.Value("from-file")) {
    if (file->empty()) Refuse("--from-file needs a file name");
    select.from_file = *file;
  } else if (!typed.rsa_max || !typed.power) {
    Refuse("--select needs --rsa-max (°C/W) and --power (W), or --from-file");
  }

  sizing::Requirement& r = select.requirement;
  r.ambient = kDefaultAmbient;  // until the typed value or the file's
  // Percent to a fraction: 10 gives 0.1, with which an Rsa max of 2.2 calls for a sink of 2.0 by
  // the rule in the help. 0 is allowed.
  r.margin =
      AtLeast("margin", OptionalNumber(given, "margin").value_or(kDefaultMarginPercent), 0, "%") /
      100;
  // A limit not given is passed on as nothing, not as 0.
  r.max_width = OptionalLength(given, "max-width");
  r.max_length = OptionalLength(given, "max-length");
  r.max_height = OptionalLength(given, "max-height");
  r.footprint = ReadFootprint(given);
  r.cooling = ReadCooling(given);
  r.material = ReadMaterial(given);
  r.finish = ReadFinish(given);
  r.radiation = !given.Has("no-radiation");

  // Without --rank the rank that the options start with is kept.
  if (const auto rank = given.Value("rank")) {
    if (SameWord(*rank, "volume")) {
      select.options.rank = sizing::Rank::kVolume;
    } else if (SameWord(*rank, "mass")) {
      select.options.rank = sizing::Rank::kMass;
    } else {
      Refuse("--rank: " + Quoted(*rank) + " is neither \"volume\" nor \"mass\"");
    }
  }
  return select;
}

}  // namespace

// args must not include the program's name, since its first element is read as an option. Only
// BadCommandLine is turned into a failure; other exceptions pass through.
Outcome<Request> ParseCommandLine(const std::vector<std::string_view>& args) {
  // An empty command line is a request of its own, not a fault.
  if (args.empty()) return Request{NoArguments{}};
  try {
    GivenOptions given;
    // Counted by index because an option may also take the argument after it.
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      // The short forms GNU programs give these two; like getopt, the
      // first of them ends the reading.
      if (arg == "-h") return Request{HelpRequest{}};
      if (arg == "-V") return Request{VersionRequest{}};
      // The length test refuses a bare "--" and ensures that there is at least one character after
      // the dashes.
      if (arg.size() < 3 || arg.substr(0, 2) != "--") {
        if (!arg.empty() && arg.front() == '-') Refuse("unknown option " + Quoted(arg));
        Refuse("unexpected argument " + Quoted(arg) + " (options begin with --)");
      }
      const std::size_t equals = arg.find('=');
      // In "--width=40" the = is at 7, so the name is the 5 characters from 2 on. Only the first =
      // counts; later ones belong to the value.
      const std::string_view name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
      const KnownOption* known = FindOption(name);
      // Quotes the option without its value: up to the =, or whole if there is none.
      if (known == nullptr) Refuse("unknown option " + Quoted(arg.substr(0, equals)));
      // Like getopt: the first of --help and --version ends the reading.
      if (name == "help" || name == "version") {
        if (equals != arg.npos) Refuse("--" + std::string(name) + " takes no value");
        return name == "help" ? Request{HelpRequest{}} : Request{VersionRequest{}};
      }
      // Stays empty for an option that takes no value; such options are asked for with Has.
      std::string_view value;
      if (!known->takes_value) {
        if (equals != arg.npos) Refuse("--" + std::string(name) + " takes no value");
      } else if (equals != arg.npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The increment also keeps the loop from reading this argument again as an option.
        value = args[++i];  // a value may start with a dash: --ambient -10
      } else {
        Refuse("--" + std::string(name) + " needs a value");
      }
      given.Add(*known, value);
    }

    // The mode is settled once the options are gathered, so --rate or --select may stand anywhere
    // among them.
    const bool rate = given.Has("rate");
    const bool select = given.Has("select");
    if (rate && select) Refuse("--rate and --select: give one of them");
    if (!rate && !select) Refuse("give --rate or --select (--help lists the options)");
    const unsigned mode = rate ? kRateMode : kSelectMode;
    // Comes before the values are read, so --rate with --rank is refused for the mode, whatever
    // the rank says.
    if (const KnownOption* other = given.NotFor(mode))
      Refuse("--" + std::string(other->name) + " is for " + (rate ? "--select" : "--rate") +
             ", not " + (rate ? "--rate" : "--select"));
    const OutputFormat format = given.Has("json") ? OutputFormat::kJson : OutputFormat::kTable;
    if (rate) {
      RateRequest request = ReadRate(given);
      request.format = format;
      return Request{std::move(request)};
    }
    SelectRequest request = ReadSelect(given);
    request.format = format;
    return Request{std::move(request)};
  } catch (const BadCommandLine& bad) {
    return Outcome<Request>::Failure(bad.reason);
  }
}

// Returns a view of a string literal, which stays valid as long as the program runs; UsageText and
// VersionLine do the same.
std::string_view ShortUsage() {
  return "Usage: selector --rate --width MM --length MM --fin-height MM [OPTION]...\n"
         "  or:  selector --select --rsa-max C/W --power W [OPTION]...\n"
         "  or:  selector --select --from-file NAME.USR [OPTION]...\n"
         "Try 'selector --help' for the options.\n";
}

// The defaults in parentheses and the names of materials, finishes and case styles are written out
// by hand. They have to be changed along with the constants and lists that the readers use.
std::string_view UsageText() {
  return "Usage: selector\n"
         "  or:  selector --rate --width MM --length MM --fin-height MM [OPTION]...\n"
         "  or:  selector --select --rsa-max C/W --power W [OPTION]...\n"
         "  or:  selector --select --from-file NAME.USR [OPTION]...\n"
         "Size generic extruded plate-fin heat sinks from published heat-transfer\n"
         "correlations.\n"
         "\n"
         "Without arguments: the full screen (an 80x25 terminal), where the\n"
         "requirement is typed or loaded from a saved calculation and the sinks that\n"
         "meet it are listed; X ends it, H starts heatsink in its place.\n"
         "--rate rates one sink; --select finds the smallest sinks of a grid of sizes\n"
         "whose sink-to-ambient resistance Rsa meets a largest value.\n"
         "Lengths are in mm, temperatures in degrees C, resistances in C/W. Every\n"
         "figure is an estimate: confirm it with a maker's data or a test.\n"
         "\n"
         "Commands:\n"
         "  --rate              rate one sink: its Rsa and the parts it is made of\n"
         "  --select            list the smallest sinks that meet a requirement\n"
         "  -h, --help          display this help and exit\n"
         "  -V, --version       output version information and exit\n"
         "\n"
         "The sink (--rate):\n"
         "  --width MM          base width, across the fins (needed)\n"
         "  --length MM         fin length, along the air flow (needed)\n"
         "  --fin-height MM     fin height above the base (needed)\n"
         "  --base MM           base thickness (5)\n"
         "  --fin-thickness MM  fin thickness (1.5)\n"
         "  --fins N|best       fins, at least 2; best: the count of lowest Rsa for\n"
         "                      the other sizes (best)\n"
         "  --power W           the power the device dissipates (10)\n"
         "  --sink-rise K       a rise of the sink above ambient instead of a power\n"
         "\n"
         "The requirement (--select):\n"
         "  --rsa-max C/W       the largest Rsa the sink may have\n"
         "  --power W           the power the device dissipates\n"
         "  --from-file NAME    Rsa max (Rca max for method D), Pd, Ta and, where\n"
         "                      the method has them, Tj, Rjc and Rcs from a\n"
         "                      calculation saved by heatsink; typed options win\n"
         "  --rjc C/W           junction to case, to show Tj\n"
         "  --rcs C/W           case to sink, to show Tj\n"
         "  --margin PERCENT    a sink meets Rsa max / (1 + margin) (10)\n"
         "  --max-width MM      the widest sink there is room for\n"
         "  --max-length MM     the longest\n"
         "  --max-height MM     the tallest, fins and base\n"
         "  --rank volume|mass  the order of the sinks that meet it (volume)\n"
         "\n"
         "Both:\n"
         "  --ambient C         ambient temperature (25)\n"
         "  --material NAME     6063-T5, 6061-T6 or copper (6063-T5)\n"
         "  --finish NAME       black-anodised, clear-anodised or bare (black-anodised)\n"
         "  --emissivity E      a surface emissivity above 0, at most 1, for a finish\n"
         "  --no-radiation      convection alone\n"
         "  --air still         still air (the default)\n"
         "  --orientation O     vertical: base and fins vertical (the default); up:\n"
         "                      base horizontal, fins up; horizontal (fins across a\n"
         "                      vertical base) and down have no correlation\n"
         "  --air-speed M/S     forced air through a duct the sink fills, at this\n"
         "                      speed ahead of the sink\n"
         "  --source WxL|whole  the device's contact in mm, e.g. 10x15 (whole: the\n"
         "                      whole base, the default)\n"
         "  --case-style NAME   the contact of a TO-3, TO-66, TO-218, TO-220, DO-4 or\n"
         "                      DO-5 case\n"
         "  --json              one JSON object instead of the table\n"
         "\n"
         "Options take their value as --width 40 or --width=40.\n"
         "\n"
         "Exit status: 0 with a result (also when no sink meets the requirement);\n"
         "1 when the output cannot be written; 2 for a bad command line, a saved\n"
         "file that cannot be read, or a sink or requirement the model refuses (the\n"
         "full screen: as heatsink's).\n"
         "\n" HEATSINK_BUG_REPORTS "See man selector.\n";
}

// --version: the version line, then the copyright and the licence.
std::string_view VersionLine() {
  // The pieces are joined at compile time, so both macros must expand to string literals.
  return "selector " HEATSINK_VERSION "\n" HEATSINK_COPYRIGHT_NOTICE;
}

}  // namespace heatsink::selector
