/*
 * Checks the command line at three depths. Parser tests turn an argument vector into a RateRequest
 * or SelectRequest and read its fields; run tests send the arguments through RunSelector and
 * compare the exit status and both streams exactly; and the saved-calculation tests give
 * RequirementFor a parsed request with a SavedCalc built in memory. The two tables hold one case
 * per row, so a new message or method is usually covered by adding a row.
 */
#include "selector/selector_command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "posix/posix_file_store.h"
#include "selector/selector_run.h"

namespace heatsink::selector {
namespace {

using Args = std::vector<std::string_view>;

// The exit status and both streams of one run of the command line.
struct Ran {
  // No test expects -1, so a Ran that RunCommand returns before running anything fails the status
  // check and can't pass for a result.
  int status = -1;
  std::string out;
  std::string err;
};

// RunSelector writes to std::FILE streams, so capturing its output takes a real stream. This class
// owns one temporary file, which the C library removes when the destructor closes it.
class CapturedFile {
 public:
  CapturedFile() : file_(std::tmpfile()) {}
  ~CapturedFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // A copy would hold the same FILE pointer, and the two destructors would close it twice.
  CapturedFile(const CapturedFile&) = delete;
  CapturedFile& operator=(const CapturedFile&) = delete;
  std::FILE* get() const { return file_; }
  // Reads back everything written so far. The rewind is needed twice over: it moves to the first
  // byte, and C requires a repositioning or a flush between writing to a stream and reading from
  // it. The file must have opened, since a null pointer isn't checked here.
  std::string Text() const {
    std::string text;
    std::rewind(file_);
    // c is an int so that EOF stays distinct from every byte value. In a char, a 0xFF byte could
    // end the loop early, or EOF might never compare equal.
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

// Runs the whole command with captured streams and a PosixFileStore. If either temporary file
// can't be opened, it returns the default Ran, with status -1, before RunSelector sees a null
// stream. The texts are read only after the run has returned.
Ran RunCommand(const Args& args) {
  CapturedFile out;
  CapturedFile err;
  if (out.get() == nullptr || err.get() == nullptr) return {};
  Ran ran;
  PosixFileStore files;
  ran.status = RunSelector(args, out.get(), err.get(), files);
  ran.out = out.Text();
  ran.err = err.Text();
  return ran;
}

// Parses arguments that a test expects to be a valid rating. A refusal is recorded with the
// parser's reason, and a default request is returned so that the caller's checks still run. EXPECT
// is used because gtest's ASSERT macros can return only from void functions. The alternative is
// checked before std::get, which would throw on the wrong one.
RateRequest ParsedRate(const Args& args) {
  auto parsed = ParseCommandLine(args);
  EXPECT_TRUE(parsed.ok()) << parsed.reason();
  if (!parsed.ok() || !std::holds_alternative<RateRequest>(parsed.value())) return {};
  return std::get<RateRequest>(parsed.value());
}

// The counterpart of ParsedRate for --select, with the same rule: a refusal is reported here, and
// the caller gets a default request.
SelectRequest ParsedSelect(const Args& args) {
  auto parsed = ParseCommandLine(args);
  EXPECT_TRUE(parsed.ok()) << parsed.reason();
  if (!parsed.ok() || !std::holds_alternative<SelectRequest>(parsed.value())) return {};
  return std::get<SelectRequest>(parsed.value());
}

// Lengths are typed in millimetres and stored in metres, so 40 becomes 0.040. Only the three
// required sizes are given, one of them in the --name=value form; everything checked after the fin
// height is a default.
TEST(SelectorCommandLine, RateTakesMillimetresAndFillsTheDefaults) {
  const RateRequest r =
      ParsedRate({"--rate", "--width", "40", "--length=60", "--fin-height", "25"});
  EXPECT_DOUBLE_EQ(r.sink.width, 0.040);
  EXPECT_DOUBLE_EQ(r.sink.length, 0.060);
  EXPECT_DOUBLE_EQ(r.sink.fin_height, 0.025);
  // Neither --base nor --fin-thickness was given: the defaults are 5 mm and 1.5 mm.
  EXPECT_DOUBLE_EQ(r.sink.base_thickness, 0.005);
  EXPECT_DOUBLE_EQ(r.sink.fin_thickness, 0.0015);
  // Without --fins the fin count is left to be chosen, which this flag records.
  EXPECT_TRUE(r.best_fin_count);
  EXPECT_EQ(r.sink.material.name, "6063-T5");
  EXPECT_EQ(r.sink.finish.name, "black-anodised");
  EXPECT_DOUBLE_EQ(r.conditions.ambient, 25);
  // The ASSERT comes first because std::get throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<sizing::Power>(r.conditions.heat));
  EXPECT_DOUBLE_EQ(std::get<sizing::Power>(r.conditions.heat).watts, 10);
  ASSERT_TRUE(std::holds_alternative<sizing::StillAir>(r.conditions.cooling));
  EXPECT_EQ(std::get<sizing::StillAir>(r.conditions.cooling).orientation,
            sizing::Orientation::kFinsVertical);
  EXPECT_TRUE(r.conditions.radiation);
  EXPECT_TRUE(r.footprint.whole_base());
  EXPECT_EQ(r.format, OutputFormat::kTable);
}

// Options may come in any order: --json leads here and --rate is last. The case also pins three
// readings: "-10" after --ambient is a value and not an option, --air-speed alone selects forced
// air without --air forced, and "to220" finds TO-220 despite its case and missing hyphen.
TEST(SelectorCommandLine, RateTakesEveryOptionInEitherForm) {
  const RateRequest r = ParsedRate({"--json",
                                    "--width=80",
                                    "--length",
                                    "100",
                                    "--fin-height",
                                    "30.5",
                                    "--base=6",
                                    "--fins",
                                    "9",
                                    "--fin-thickness",
                                    "2",
                                    "--material",
                                    "copper",
                                    "--emissivity=0.5",
                                    "--no-radiation",
                                    "--ambient",
                                    "-10",
                                    "--sink-rise",
                                    "40",
                                    "--air-speed",
                                    "2.5",
                                    "--orientation=up",
                                    "--case-style",
                                    "to220",
                                    "--rate"});
  EXPECT_EQ(r.format, OutputFormat::kJson);
  EXPECT_DOUBLE_EQ(r.sink.fin_height, 0.0305);
  EXPECT_DOUBLE_EQ(r.sink.base_thickness, 0.006);
  EXPECT_DOUBLE_EQ(r.sink.fin_thickness, 0.002);
  // A number after --fins turns the search for the best count off and is used as it stands.
  EXPECT_FALSE(r.best_fin_count);
  EXPECT_EQ(r.sink.fin_count, 9);
  EXPECT_EQ(r.sink.material.name, "copper");
  EXPECT_DOUBLE_EQ(r.sink.finish.emissivity, 0.5);
  EXPECT_FALSE(r.conditions.radiation);
  EXPECT_DOUBLE_EQ(r.conditions.ambient, -10);
  ASSERT_TRUE(std::holds_alternative<sizing::SinkRise>(r.conditions.heat));
  EXPECT_DOUBLE_EQ(std::get<sizing::SinkRise>(r.conditions.heat).kelvin, 40);
  ASSERT_TRUE(std::holds_alternative<sizing::ForcedAir>(r.conditions.cooling));
  const auto& forced = std::get<sizing::ForcedAir>(r.conditions.cooling);
  EXPECT_DOUBLE_EQ(forced.approach_speed, 2.5);
  // The orientation is kept with forced air too, not only with still air.
  EXPECT_EQ(forced.orientation, sizing::Orientation::kBaseHorizontalUp);
  EXPECT_EQ(r.footprint.label, "TO-220");
}

// The source is width by length, and a capital X separates the sides as well as a small one.
// "10X15" gives 0.010 m by 0.015 m, an area of 0.00015 m². The "+3" shows that a leading plus sign
// is accepted in a number.
TEST(SelectorCommandLine, RateSourceIsARectangleInMillimetres) {
  const RateRequest r =
      ParsedRate({"--rate", "--width", "40", "--length", "40", "--fin-height", "20", "--source",
                  "10X15", "--air", "still", "--orientation", "down", "--power", "+3"});
  EXPECT_DOUBLE_EQ(r.footprint.width, 0.010);
  EXPECT_DOUBLE_EQ(r.footprint.length, 0.015);
  EXPECT_DOUBLE_EQ(r.footprint.area, 0.010 * 0.015);
  EXPECT_EQ(std::get<sizing::StillAir>(r.conditions.cooling).orientation,
            sizing::Orientation::kBaseHorizontalDown);
  EXPECT_DOUBLE_EQ(std::get<sizing::Power>(r.conditions.heat).watts, 3);
}

// The typed group holds only what the command line gave, so that RequirementFor can later fill the
// gaps from the saved calculation. Parsing gets no file store, so run.USR is just a name here and
// needn't exist.
TEST(SelectorCommandLine, SelectKeepsTypedValuesApartFromTheRest) {
  const SelectRequest s =
      ParsedSelect({"--select", "--from-file", "run.USR", "--power", "12", "--margin=25",
                    "--max-width", "90", "--max-height", "45", "--rank", "mass", "--finish", "bare",
                    "--source", "whole", "--rjc", "0.8"});
  EXPECT_EQ(s.from_file, "run.USR");
  EXPECT_FALSE(s.typed.rsa_max);
  // Comparing an optional with a number also checks that it is set, since an empty optional equals
  // no value.
  EXPECT_EQ(s.typed.power, 12);
  EXPECT_EQ(s.typed.rjc, 0.8);
  EXPECT_FALSE(s.typed.rcs);
  EXPECT_FALSE(s.typed.ambient);
  // The margin is typed in percent and stored as a fraction: 25 becomes 0.25.
  EXPECT_DOUBLE_EQ(s.requirement.margin, 0.25);
  ASSERT_TRUE(s.requirement.max_width);
  EXPECT_DOUBLE_EQ(*s.requirement.max_width, 0.090);
  EXPECT_FALSE(s.requirement.max_length);
  EXPECT_DOUBLE_EQ(*s.requirement.max_height, 0.045);
  EXPECT_EQ(s.options.rank, sizing::Rank::kMass);
  EXPECT_EQ(s.requirement.finish.name, "bare");
  EXPECT_EQ(s.requirement.material.name, "6063-T5");
  EXPECT_TRUE(s.requirement.footprint.whole_base());
  // Without --margin the default is 10 %, stored as 0.10.
  EXPECT_DOUBLE_EQ(ParsedSelect({"--select", "--rsa-max", "2", "--power", "5"}).requirement.margin,
                   0.10);
}

// The arguments are string views, which own no text. The table builds them from string literals,
// which live as long as the program, so the views stay valid when gtest runs the cases later.
struct BadInput {
  Args args;
  std::string message;  // standard error, after "selector: "
};

// gtest finds this by argument-dependent lookup, so it must stay in BadInput's namespace. A
// failing case is then shown as its command line and not as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
  for (std::string_view arg : c.args) *os << arg << ' ';
}

class SelectorBadInput : public testing::TestWithParam<BadInput> {};

// The error stream is compared whole, so a refusal is exactly one message, with the program's
// prefix and one line end, and nothing may have reached standard output before it.
TEST_P(SelectorBadInput, SaysWhyOnStandardErrorWithStatus2) {
  const Ran ran = RunCommand(GetParam().args);
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "selector: " + GetParam().message + "\n");
  EXPECT_EQ(ran.out, "");
}

// A complete, valid rating, so that what a row adds is what gets refused. It is a macro because a
// variable can't be spliced into a braced list; rows that spoil or omit one of these options write
// the list out.
#define RATE "--rate", "--width", "40", "--length", "50", "--fin-height", "20"

INSTANTIATE_TEST_SUITE_P(
    Table, SelectorBadInput,
    testing::Values(
        BadInput{{"--rate", "--width", "0", "--length", "50", "--fin-height", "20"},
                 "--width must be above 0 mm, not 0"},
        BadInput{{RATE, "--base", "-3"}, "--base must be above 0 mm, not -3"},
        BadInput{{RATE, "--fin-thickness=0"}, "--fin-thickness must be above 0 mm, not 0"},
        BadInput{{RATE, "--fins", "1"}, "--fins: a sink has at least 2 fins, not 1"},
        BadInput{{RATE, "--fins", "2.5"},
                 "--fins: \"2.5\" is neither a whole number of fins nor \"best\""},
        BadInput{{RATE, "--fins", "30"},
                 "the fins do not fit the width: 30 fins of 1.5 mm need more than 40 mm"},
        BadInput{{"--rate", "--width", "40mm", "--length", "50", "--fin-height", "20"},
                 "--width: \"40mm\" is not a number"},
        BadInput{{RATE, "--power", "nan"}, "--power: \"nan\" is not a number"},
        BadInput{{RATE, "--power", "inf"}, "--power: \"inf\" is not a number"},
        BadInput{{RATE, "--power", " 5"}, "--power: \" 5\" is not a number"},
        BadInput{{RATE, "--power="}, "--power: \"\" is not a number"},
        BadInput{{RATE, "--power", "0x10"}, "--power: \"0x10\" is not a number"},
        BadInput{{RATE, "--ambient", "1e999"}, "--ambient: \"1e999\" is out of range"},
        BadInput{{RATE, "--power", "0"}, "--power must be above 0 W, not 0"},
        BadInput{{RATE, "--ambient", "-300"}, "--ambient must be above -273.15 °C, not -300"},
        BadInput{{RATE, "--bogus"}, "unknown option \"--bogus\""},
        BadInput{{RATE, "--bogus=1"}, "unknown option \"--bogus\""},
        BadInput{{RATE, "-w", "3"}, "unknown option \"-w\""},
        BadInput{{RATE, "40"}, "unexpected argument \"40\" (options begin with --)"},
        BadInput{{RATE, "--json=yes"}, "--json takes no value"},
        BadInput{{RATE, "--base"}, "--base needs a value"},
        BadInput{{RATE, "--material", "steel"},
                 "--material: no material \"steel\" (6063-T5, 6061-T6, copper)"},
        BadInput{{RATE, "--finish", "gold"},
                 "--finish: no finish \"gold\" (black-anodised, clear-anodised, bare)"},
        BadInput{{RATE, "--case-style", "TO-92"},
                 "--case-style: no case style \"TO-92\" (TO-3, TO-66, TO-218, TO-220, DO-4, "
                 "DO-5)"},
        BadInput{{RATE, "--orientation", "sideways"},
                 "--orientation: no orientation \"sideways\" (vertical, up, horizontal, down)"},
        BadInput{{RATE, "--power", "5", "--sink-rise", "30"},
                 "--power and --sink-rise: give one of them"},
        BadInput{{RATE, "--air", "still", "--air-speed", "2"},
                 "--air-speed and --air still: give one of them"},
        BadInput{{RATE, "--air", "forced"}, "--air forced needs --air-speed (m/s)"},
        BadInput{{RATE, "--air", "breezy"},
                 "--air: \"breezy\" is neither \"still\" nor \"forced\""},
        BadInput{{RATE, "--air-speed", "-1"}, "--air-speed must be 0 m/s or more, not -1"},
        BadInput{{RATE, "--finish", "bare", "--emissivity", "0.5"},
                 "--finish and --emissivity: give one of them"},
        BadInput{{RATE, "--emissivity", "1.5"},
                 "--emissivity must be above 0 and at most 1, not 1.5"},
        BadInput{{RATE, "--source", "10x"},
                 "--source: \"10x\" is neither WxL in mm (e.g. 10x15) nor \"whole\""},
        BadInput{{RATE, "--source", "0x5"}, "--source: \"0x5\": both sides must be above 0 mm"},
        BadInput{{RATE, "--source", "10x15", "--case-style", "TO-3"},
                 "--source and --case-style: give one of them"},
        BadInput{{"--rate", "--length", "50"}, "--rate needs --width, --fin-height (mm)"},
        BadInput{{RATE, "--select"}, "--rate and --select: give one of them"},
        BadInput{{"--json"}, "give --rate or --select (--help lists the options)"},
        BadInput{{RATE, "--rsa-max", "2"}, "--rsa-max is for --select, not --rate"},
        BadInput{{"--select", "--rsa-max", "2", "--power", "5", "--width", "40"},
                 "--width is for --rate, not --select"},
        BadInput{{"--select", "--rsa-max", "0", "--power", "5"},
                 "--rsa-max 0 °C/W: no heat sink can do it"},
        BadInput{{"--select", "--rsa-max", "-1.5", "--power", "5"},
                 "--rsa-max -1.5 °C/W: no heat sink can do it"},
        BadInput{{"--select", "--rsa-max", "2"},
                 "--select needs --rsa-max (°C/W) and --power (W), or --from-file"},
        BadInput{{"--select", "--rsa-max", "2", "--power", "5", "--margin", "-5"},
                 "--margin must be 0 % or more, not -5"},
        BadInput{{"--select", "--rsa-max", "2", "--power", "5", "--max-width", "0"},
                 "--max-width must be above 0 mm, not 0"},
        BadInput{{"--select", "--rsa-max", "2", "--power", "5", "--rank", "price"},
                 "--rank: \"price\" is neither \"volume\" nor \"mass\""},
        BadInput{{"--select", "--from-file="}, "--from-file needs a file name"}));

#undef RATE

// A bare call gets status 1, apart from the 2 of refused input, and its usage text goes to
// standard error.
TEST(SelectorCommandLine, NoArgumentsGiveTheShortUsageWithStatus1) {
  const Ran ran = RunCommand({});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, ShortUsage());
}

// Names are checked as the arguments are scanned, values only afterwards: the bad width "x" ahead
// of --help is never reported, and neither is --bogus behind it. Of --version and --help, the
// first one given wins.
TEST(SelectorCommandLine, HelpAndVersionWinOverWhatFollows) {
  const Ran help = RunCommand({"--rate", "--width", "x", "--help", "--bogus"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText());
  EXPECT_EQ(help.err, "");
  const Ran version = RunCommand({"--version", "--help"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, VersionLine());
  // With a start position of 0, rfind can match only at the beginning, which makes it a prefix
  // test.
  EXPECT_EQ(version.out.rfind("selector ", 0), 0u) << version.out;
  // An option it does not know, before them, is still refused.
  EXPECT_EQ(RunCommand({"--bogus", "--help"}).status, 2);
}

// The saved calculations of each method, and what each gives the search.
struct FromFile {
  const char* name;
  // The method's number, 1 to 4 for A to D, then the values of its record in their stored order.
  SavedCalc saved;
  double rsa_max, power, ambient;
  // Empty means that the requirement must have no such value, even where the saved record holds a
  // number for it.
  std::optional<double> tj, rjc, rcs;
};

void PrintTo(const FromFile& c, std::ostream* os) { *os << c.name; }

// The files hold singles: the same single is the same value.
void ExpectSame(std::optional<double> got, std::optional<double> want, const char* what) {
  // Stops before an empty optional is dereferenced. The ASSERT leaves only this helper, so the
  // caller goes on to its next value.
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (got) {
    // Both sides are narrowed to singles first. 1.33f widened to a double is about 1.33000004,
    // which a comparison of doubles would tell apart from 1.33.
    EXPECT_FLOAT_EQ(static_cast<float>(*got), static_cast<float>(*want)) << what;
  }
}

class SelectorFromFile : public testing::TestWithParam<FromFile> {};

// The request types no values, so each one checked comes from the saved record. That record is
// passed by pointer, and x.USR is never opened.
TEST_P(SelectorFromFile, TakesWhatTheMethodAsksFor) {
  SelectRequest request = ParsedSelect({"--select", "--from-file", "x.USR"});
  const FromFile& c = GetParam();
  auto r = RequirementFor(request, &c.saved);
  ASSERT_TRUE(r.ok()) << r.reason();
  ExpectSame(r.value().rsa_max, c.rsa_max, "RΘsa max");
  ExpectSame(r.value().power, c.power, "Pd");
  ExpectSame(r.value().ambient, c.ambient, "Ta");
  ExpectSame(r.value().tj, c.tj, "Tj");
  ExpectSame(r.value().rjc, c.rjc, "RΘjc");
  ExpectSame(r.value().rcs, c.rcs, "RΘcs");
}

// Each row's limit stands in its record and isn't worked out again. B and C also carry values that
// their methods don't use, such as 125 and 1.5, and these must not reach the requirement: B passes
// on only RΘcs, C none of the three. For A the numbers agree with (125 - 25) / 30 - 1.5 - 0.5,
// about 1.33.
INSTANTIATE_TEST_SUITE_P(
    Methods, SelectorFromFile,
    testing::Values(
        FromFile{"A", {1, {125, 25, 30, 1.5f, .5f, 1.33f, 0, 0}}, 1.33, 30, 25, 125, 1.5, .5},
        FromFile{"B", {2, {125, 30, 20, 1.5f, .4f, 2.1f, 76, 0}}, 2.1, 20, 30, {}, {}, .4},
        FromFile{"C", {3, {125, 40, 10, 1.5f, .4f, 3.5f, 0, 75}}, 3.5, 10, 40, {}, {}, {}},
        FromFile{"D", {4, {150, 50, 4, 2.5f, 0, 22.5f}}, 22.5, 4, 50, 150, 2.5, {}}));

// Every value typed here differs from the record's, so a mix-up would show: 0.9 must replace 1.33.
// Tj isn't typed and still comes from the file. The parameterised suite is registered as
// Methods/SelectorFromFile, so this plain test can share its name.
TEST(SelectorFromFile, TypedValuesWinOverTheFiles) {
  const SavedCalc a{1, {125, 25, 30, 1.5f, .5f, 1.33f, 0, 0}};
  SelectRequest request =
      ParsedSelect({"--select", "--from-file", "a.USR", "--rsa-max", "0.9", "--power", "20",
                    "--ambient", "35", "--rjc", "1", "--rcs", "0.2"});
  auto r = RequirementFor(request, &a);
  ASSERT_TRUE(r.ok()) << r.reason();
  EXPECT_DOUBLE_EQ(r.value().rsa_max, 0.9);
  EXPECT_DOUBLE_EQ(r.value().power, 20);
  EXPECT_DOUBLE_EQ(r.value().ambient, 35);
  EXPECT_DOUBLE_EQ(*r.value().rjc, 1);
  EXPECT_DOUBLE_EQ(*r.value().rcs, 0.2);
  EXPECT_FLOAT_EQ(static_cast<float>(*r.value().tj), 125);
}

// The message starts with the file's name, since the user typed none of the bad values. For the
// first record, (125 - 25) / 30 - 1.5 - 2.5 is about -0.67. Method 4 calls its limit RΘca, the
// others RΘsa. The third record has a usable limit of 2, so only its zero power can be the reason.
TEST(SelectorFromFile, AFileNoSinkCanMeetIsRefusedByName) {
  const SelectRequest request = ParsedSelect({"--select", "--from-file", "hot.USR"});
  const SavedCalc a{1, {125, 25, 30, 1.5f, 2.5f, -0.67f, 0, 0}};
  const SavedCalc d{4, {150, 50, 4, 2.5f, 0, 0}};
  const SavedCalc no_power{3, {0, 25, 0, 0, 0, 2, 0, 60}};
  EXPECT_EQ(RequirementFor(request, &a).reason(),
            "hot.USR: RΘsa max -0.67 °C/W: no heat sink can do it");
  EXPECT_EQ(RequirementFor(request, &d).reason(),
            "hot.USR: RΘca max 0 °C/W: no heat sink can do it");
  EXPECT_EQ(RequirementFor(request, &no_power).reason(),
            "hot.USR: Pd 0 W: the power must be above 0 W");
}

}  // namespace
}  // namespace heatsink::selector
