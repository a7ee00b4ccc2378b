/*
 * Checks the wording, layout and units of the table and JSON reports. The sinks and ratings are
 * filled in by hand, with no thermal calculation behind them, so a failure points at the report
 * code. Text reports are split into lines and measured in terminal columns, because labels such as
 * RΘsa take more bytes than columns; JSON reports are searched for exact fragments.
 */
#include "selector/selector_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sizing/materials.h"

namespace heatsink::selector {
namespace {

// Sizes are in metres and given by position: 100 mm wide, 150 mm long, fins 40 mm high, a 5 mm
// base and 12 fins of 1.5 mm.
sizing::PlateFinSink SampleSink() {
  return {0.1, 0.15, 0.04, 0.005, 12, 0.0015, sizing::DefaultMaterial(), sizing::DefaultFinish()};
}

// Only the thermal resistance and the sink rise that follows from it vary: at 30 W, 1.2 °C/W gives
// 36. The rest are fixed figures for the tests to find in the output.
sizing::Rating SampleRating(double rsa) {
  sizing::Rating r;
  r.rsa = rsa;
  r.spreading = 0.05;
  r.convection = 2;
  r.radiation = 3;
  r.fin_efficiency = 0.9;
  r.h = 5;
  r.power = 30;
  r.sink_rise = 30 * rsa;
  r.gap = 0.0074;
  // The height is the 40 mm fins plus the 5 mm base. The product, 0.000675 m³, must be reported as
  // 675 cm³.
  r.volume = 0.1 * 0.15 * 0.045;
  r.mass = 0.3;
  // These 68 characters and a label can't share a 79-column line, so the table has to wrap them.
  r.correlation = "Bar-Cohen & Rohsenow 1984 channels, Churchill & Chu 1975 outer faces";
  return r;
}

// getline drops the line ends, which is why the tests add one back before comparing with
// kEstimateNote.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts the bytes that start a UTF-8 character and skips continuation bytes, whose top two bits
// are 10. "RΘsa" is five bytes but four columns. This holds for characters one column wide.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

// The text with every run of blanks and line ends as one blank: what a
// wrapped line says, wherever it was broken.
std::string Flowed(const std::string& text) {
  std::string flowed;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    // A blank is dropped only after another blank, so leading blanks become one. The search for "
    // Correlation " relies on that.
    if (blank && !flowed.empty() && flowed.back() == ' ') continue;
    flowed += blank ? ' ' : c;
  }
  return flowed;
}

// Where, in terminal columns, the value after a line's label begins.
std::size_t ValueColumn(const std::string& line, std::string_view label) {
  // The label must be in the line, because a failed find isn't handled. For "RΘsa" after two
  // blanks and with four behind it, the value starts at byte 11 but column 10.
  const std::size_t end = line.find(label) + label.size();
  return Columns(line.substr(0, line.find_first_not_of(' ', end)));
}

// Returns the first line with this beginning, or null if there is none, so the result serves as a
// condition too. The pointer leads into the caller's vector and is valid only while that is
// unchanged.
const std::string* LineWith(const std::vector<std::string>& lines, std::string_view start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return &line;
  return nullptr;
}

TEST(SelectorRateTable, SaysTheCorrelationTheRangeAndThatItIsAnEstimate) {
  RatedSink rated{SampleSink(), {}, sizing::WholeBaseFootprint(), true, SampleRating(1.2)};
  // The rating still holds a radiation figure of 3; the table must go by the conditions and print
  // "off".
  rated.conditions.radiation = false;
  // One warning is enough to turn the "In range" line to "no".
  rated.rating.warnings = {{"El 0.05 is below the Bar-Cohen & Rohsenow range (0.1-1e5)"}};
  const std::vector<std::string> lines = Lines(RateTable(rated));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Rating of a plate-fin heat sink");
  EXPECT_EQ(lines.back() + "\n", kEstimateNote);
  const std::string* rsa = LineWith(lines, "  RΘsa ");
  const std::string* mass = LineWith(lines, "  Mass ");
  const std::string* correlation = LineWith(lines, "  Correlation ");
  const std::string* range = LineWith(lines, "  In range ");
  // The pointers are dereferenced below, so a missing line has to end the test here.
  ASSERT_TRUE(rsa && mass && correlation && range);
  EXPECT_EQ(ValueColumn(*rsa, "RΘsa"), ValueColumn(*mass, "Mass"));
  EXPECT_NE(rsa->find("1.2 °C/W"), std::string::npos) << *rsa;
  EXPECT_NE(Flowed(RateTable(rated)).find(" Correlation " + std::string(rated.rating.correlation)),
            std::string::npos);
  for (const std::string& line : lines) EXPECT_LE(Columns(line), 79u) << line;
  EXPECT_NE(range->find("no"), std::string::npos);
  // A warning gets a line of its own, with its dash in the column where the values start.
  EXPECT_TRUE(LineWith(lines, std::string(ValueColumn(*rsa, "RΘsa"), ' ') + "- El 0.05"));
  const std::string* radiation = LineWith(lines, "    radiation ");
  ASSERT_TRUE(radiation);
  EXPECT_EQ(ValueColumn(*radiation, "radiation"), ValueColumn(*rsa, "RΘsa"));
  EXPECT_EQ(radiation->substr(radiation->size() - 4), " off");
  EXPECT_NE(LineWith(lines, "  Fins ")->find("12 (best count)"), std::string::npos);
}

// A quantity that doesn't apply keeps its key and is written as null, so a reader finds the same
// fields in both cases. The sample's radiation figure of 3 must not show while radiation is off.
TEST(SelectorRateJson, LeavesOutWhatTheConditionsHaveNot) {
  RatedSink still{SampleSink(), {}, sizing::WholeBaseFootprint(), false, SampleRating(1.2)};
  still.conditions.radiation = false;
  const std::string s = RateJson(still);
  EXPECT_NE(s.find(R"("radiation":null)"), std::string::npos) << s;
  EXPECT_NE(s.find(R"("pressure_drop":null)"), std::string::npos) << s;
  EXPECT_NE(s.find(R"("air_speed":null)"), std::string::npos) << s;
  EXPECT_NE(s.find(R"("warnings":[],"in_range":true)"), std::string::npos) << s;

  RatedSink forced = still;
  forced.conditions.radiation = true;
  forced.conditions.cooling = sizing::ForcedAir{2, sizing::Orientation::kFinsVertical};
  forced.rating.pressure_drop = 12.5;
  const std::string f = RateJson(forced);
  // The comma ends the number in the pattern; without it, 3 would also match 30 or 3.5.
  EXPECT_NE(f.find(R"("radiation":3,)"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("pressure_drop":12.5,)"), std::string::npos) << f;
  EXPECT_NE(f.find(R"("air_speed":2,)"), std::string::npos) << f;
  // Metres in, millimetres, cm³ and grams out.
  EXPECT_NE(f.find(R"("width":100,"length":150,"fin_height":40,"base":5,"fin_thickness":1.5,)"),
            std::string::npos)
      << f;
  EXPECT_NE(f.find(R"("gap":7.4,)"), std::string::npos) << f;
  // 0.000675 m³ is 675 cm³, and 0.3 kg is 300 g.
  EXPECT_NE(f.find(R"("volume":675,"mass":300,)"), std::string::npos) << f;
  EXPECT_EQ(f.back(), '\n');
}

// The outcome is set by hand, on the selection and on each candidate. Both resistances lie under
// the 1.33 limit even when met is false, so the reports must follow the flags and not compare
// again. Limits are filled in only when nothing meets the requirement.
SelectedSinks SampleSelection(bool met) {
  SelectedSinks s;
  s.requirement.rsa_max = 1.33;
  s.requirement.power = 30;
  s.requirement.ambient = 25;
  s.requirement.material = sizing::DefaultMaterial();
  s.requirement.finish = sizing::DefaultFinish();
  s.requirement.footprint = sizing::WholeBaseFootprint();
  s.selection.met = met;
  s.selection.evaluated = 4321;
  for (double rsa : {1.0, 1.1})
    s.selection.candidates.push_back({SampleSink(), SampleRating(rsa), met});
  if (!met)
    s.selection.limits = {"the largest width allowed, 100 mm",
                          "still air: forced air would do more"};
  return s;
}

// The table must give the number of sizes rated, both candidates in order and each limit on its
// own line, and still end with the estimate note.
TEST(SelectorSelectTable, WhenNothingMeetsItSaysSoWithTheClosestAndWhatStopsThem) {
  const std::string text = SelectTable(SampleSelection(false));
  const std::vector<std::string> lines = Lines(text);
  EXPECT_TRUE(LineWith(lines, "No sink of the grid meets it (4321 sizes rated). The closest"))
      << text;
  const std::string* stops = LineWith(lines, "What stops them:");
  ASSERT_TRUE(stops) << text;
  EXPECT_TRUE(LineWith(lines, "  - the largest width allowed, 100 mm"));
  EXPECT_TRUE(LineWith(lines, "  - still air: forced air would do more"));
  EXPECT_TRUE(LineWith(lines, "  1  100  150  40"));
  EXPECT_TRUE(LineWith(lines, "  2  100  150  40"));
  EXPECT_EQ(lines.back() + "\n", kEstimateNote);
}

TEST(SelectorSelectTable, WhenMetItCountsThemAndNamesTheirCorrelation) {
  const std::string text = SelectTable(SampleSelection(true));
  const std::vector<std::string> lines = Lines(text);
  EXPECT_TRUE(LineWith(lines, "The smallest sinks that meet it (4321 sizes rated), by volume:"))
      << text;
  EXPECT_TRUE(LineWith(lines, "Correlation: Bar-Cohen & Rohsenow 1984 channels")) << text;
  EXPECT_FALSE(LineWith(lines, "What stops them:"));
  // The sample sets no RΘjc, and without it there is no junction temperature to show.
  EXPECT_EQ(text.find("Tj"), std::string::npos) << "Tj shown without RΘjc";
}

// Tj is the ambient plus the power times the sum of the three resistances, so each candidate has
// its own. Without RΘjc the field stays in the output as null.
TEST(SelectorSelectJson, GivesTjWhenRjcIsKnown) {
  SelectedSinks known = SampleSelection(true);
  known.requirement.rjc = 1.5;
  known.requirement.rcs = 0.5;
  const std::string k = SelectJson(known);
  // 25 + 30 (1.5 + 0.5 + 1.0) and 25 + 30 (1.5 + 0.5 + 1.1)
  EXPECT_NE(k.find(R"("tj":115,"meets":true)"), std::string::npos) << k;
  EXPECT_NE(k.find(R"("tj":118,"meets":true)"), std::string::npos) << k;
  const std::string u = SelectJson(SampleSelection(false));
  EXPECT_NE(u.find(R"("tj":null,"meets":false)"), std::string::npos) << u;
  EXPECT_NE(u.find(R"("met":false,"limits":["the largest width allowed, 100 mm",)"),
            std::string::npos)
      << u;
}

}  // namespace
}  // namespace heatsink::selector
