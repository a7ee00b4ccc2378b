// The search: what it returns for a requirement that can be met and for one
// that cannot, within an envelope, and the same at every run.
#include "sizing/search.h"

#include <gtest/gtest.h>

#include <string>

#include "sizing/materials.h"
#include "sizing/rating.h"

namespace heatsink::sizing {
namespace {

constexpr double kMm = 1e-3;

// A requirement that sets no size limits, so a test adds only the bounds it is about. The 30 W, 40
// °C and TO-220 match the usual case of the rating tests.
Requirement Need(double rsa_max, Cooling cooling = StillAir{}) {
  Requirement r;
  r.rsa_max = rsa_max;
  r.power = 30;
  r.ambient = 40;
  r.footprint = *FindCaseStyleFootprint("TO-220");
  r.cooling = cooling;
  r.material = DefaultMaterial();
  r.finish = DefaultFinish();
  return r;
}

// A text key for telling sinks apart in comparisons and failure messages. std::to_string prints
// six decimals, and the sizes are in metres, so lengths are compared to the micrometre: 0.1 m
// reads 0.100000. Material and finish are left out because the requirement fixes them.
std::string Dimensions(const Candidate& c) {
  const PlateFinSink& s = c.sink;
  return std::to_string(s.width) + "x" + std::to_string(s.length) + "x" +
         std::to_string(s.fin_height) + "/" + std::to_string(s.base_thickness) + " " +
         std::to_string(s.fin_count) + "x" + std::to_string(s.fin_thickness);
}

TEST(Search, RanksWhatMeetsTheRequirementSmallestFirst) {
  // The smallest gap allowed depends on the cooling, so still and forced air are each searched and
  // checked against their own limit.
  for (const Cooling& cooling : {Cooling{StillAir{}}, Cooling{ForcedAir{2}}}) {
    const Requirement need = Need(1.5, cooling);
    const Outcome<Selection> found = SelectPlateFins(need, {});
    ASSERT_TRUE(found.ok()) << found.reason();
    const Selection& s = found.value();
    ASSERT_TRUE(s.met);
    // Empty options ask for the default list, which is ten long and ranked by volume.
    ASSERT_EQ(s.candidates.size(), 10u);
    EXPECT_TRUE(s.limits.empty());
    for (std::size_t i = 0; i < s.candidates.size(); ++i) {
      const Candidate& c = s.candidates[i];
      EXPECT_TRUE(c.meets);
      EXPECT_LE(c.rating.rsa, need.target());
      // The rating is the model's own, not a search-only shortcut.
      const Conditions conditions{need.ambient, Power{need.power}, need.cooling, true};
      // Rates the listed sink afresh under the requirement's own conditions; the true stands for
      // radiation, which Need leaves at its default.
      EXPECT_NEAR(RatePlateFin(c.sink, conditions, need.footprint).value().rsa, c.rating.rsa,
                  1e-6 * c.rating.rsa);
      // The 1e-12 m allows for rounding where a sink of the grid lies exactly on a limit.
      EXPECT_GE(FinGap(c.sink), MinimumGap(cooling) - 1e-12);
      // Fins may be at most 8 times as high as the gap is wide: 40 mm fins need gaps of at least 5
      // mm.
      EXPECT_LE(c.sink.fin_height, 8 * FinGap(c.sink) + 1e-12);
      // The first candidate has nothing before it to compare with; the checks above this line
      // still apply to it.
      if (i == 0) continue;
      const Candidate& before = s.candidates[i - 1];
      EXPECT_LE(before.rating.volume, c.rating.volume);
      // Equal volumes are ordered by resistance, the lower one first. The comparison is exact, so
      // only a true tie comes under this rule.
      if (before.rating.volume == c.rating.volume) {
        EXPECT_LE(before.rating.rsa, c.rating.rsa);
      }
    }
    // The search stops once nothing further can rank higher; a list too
    // long ever to fill rates the whole grid, and must begin the same way.
    const Selection whole = SelectPlateFins(need, {Rank::kVolume, 1000000}).value();
    // More sinks rated in the full run shows that the short one did stop early; without that, the
    // comparison below would prove nothing about the stopping rule.
    EXPECT_GT(whole.evaluated, s.evaluated);
    ASSERT_GE(whole.candidates.size(), s.candidates.size());
    for (std::size_t i = 0; i < s.candidates.size(); ++i)
      EXPECT_EQ(Dimensions(whole.candidates[i]), Dimensions(s.candidates[i])) << i;
  }
}

// Without radiation the grid's smallest sinks run thousands of kelvin hot;
// each must still be rated, so the search lists what meets the need.
TEST(Search, ConvectionAloneRatesTheWholeGrid) {
  Requirement need = Need(1.5);
  need.ambient = 25;
  // With the whole base as the source there is next to no spreading, so the small sinks are tested
  // on convection alone.
  need.footprint = WholeBaseFootprint();
  need.radiation = false;
  const Outcome<Selection> found = SelectPlateFins(need, {});
  ASSERT_TRUE(found.ok()) << found.reason();
  EXPECT_TRUE(found.value().met);
}

TEST(Search, RanksByMassOnRequest) {
  const Outcome<Selection> found = SelectPlateFins(Need(1.5), {Rank::kMass, 6});
  ASSERT_TRUE(found.ok());
  const std::vector<Candidate>& list = found.value().candidates;
  ASSERT_EQ(list.size(), 6u);
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_LE(list[i - 1].rating.mass, list[i].rating.mass);
  // The stopping rule has to hold for mass as well as for volume, so the full run is repeated with
  // this ranking.
  const Selection whole = SelectPlateFins(Need(1.5), {Rank::kMass, 1000000}).value();
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(Dimensions(whole.candidates[i]), Dimensions(list[i])) << i;
}

TEST(Search, KeepsToTheEnvelope) {
  // A looser target than elsewhere, so that something inside this small envelope can meet it.
  Requirement need = Need(2.5);
  need.max_width = 70 * kMm;
  need.max_length = 90 * kMm;
  need.max_height = 30 * kMm;
  const Outcome<Selection> found = SelectPlateFins(need, {});
  ASSERT_TRUE(found.ok());
  // An empty list would pass the loop below without checking anything.
  ASSERT_FALSE(found.value().candidates.empty());
  for (const Candidate& c : found.value().candidates) {
    EXPECT_LE(c.sink.width, 70 * kMm) << Dimensions(c);
    EXPECT_LE(c.sink.length, 90 * kMm) << Dimensions(c);
    // The height limit covers fins and base together: a 5 mm base under a limit of 30 mm leaves 25
    // mm for the fins. The slack is for rounding in the sum.
    EXPECT_LE(c.sink.fin_height + c.sink.base_thickness, 30 * kMm + 1e-12) << Dimensions(c);
  }
}

TEST(Search, EveryBaseTakesTheDeviceAndKeepsTheSpreadingInRange) {
  for (const Rank rank : {Rank::kVolume, Rank::kMass}) {
    Requirement need = Need(1.2);
    need.footprint = *FindCaseStyleFootprint("TO-3");
    const Selection found = SelectPlateFins(need, {rank, 10}).value();
    ASSERT_TRUE(found.met);
    for (const Candidate& c : found.candidates) {
      EXPECT_TRUE(FootprintFits(need.footprint, c.sink.width, c.sink.length)) << Dimensions(c);
      // The message is built only when the check fails, so warnings[0] is not read for a candidate
      // without notes.
      EXPECT_TRUE(c.rating.in_range()) << Dimensions(c) << ": " << c.rating.warnings[0].text;
      // The shorter side must reach 26.7 mm for a TO-3, which rules out the grid's smallest side
      // of 25 mm.
      EXPECT_GE(std::min(c.sink.width, c.sink.length), 26.7 * kMm) << Dimensions(c);
    }
  }
}

TEST(Search, SaysWhatStopsARequirementNothingMeets) {
  Requirement need = Need(0.8);
  need.max_width = 80 * kMm;
  need.max_length = 100 * kMm;
  const Outcome<Selection> found = SelectPlateFins(need, {});
  ASSERT_TRUE(found.ok());
  // A target out of reach is not an error: the outcome is ok, met is false, and the list holds the
  // nearest sinks by resistance instead of by size.
  const Selection& s = found.value();
  EXPECT_FALSE(s.met);
  ASSERT_FALSE(s.candidates.empty());
  for (std::size_t i = 1; i < s.candidates.size(); ++i)
    EXPECT_LE(s.candidates[i - 1].rating.rsa, s.candidates[i].rating.rsa);
  EXPECT_GT(s.candidates.front().rating.rsa, need.target());
  // Width and length are the requirement's own limits and are named as such; no height was set, so
  // the grid's is named instead. The cooling comes last.
  ASSERT_EQ(s.limits.size(), 4u);
  EXPECT_EQ(s.limits[0], "the largest width, 80 mm");
  EXPECT_EQ(s.limits[1], "the largest length, 100 mm");
  EXPECT_EQ(s.limits[2], "the grid's largest height, 85 mm");
  EXPECT_EQ(s.limits[3], "still air: forced air would do more");

  const Outcome<Selection> forced = SelectPlateFins(Need(0.01, ForcedAir{1.5}), {});
  ASSERT_TRUE(forced.ok());
  // Forced air has its own closing hint, about more speed, and it too stands at the end of the
  // list.
  EXPECT_FALSE(forced.value().met);
  EXPECT_EQ(forced.value().limits.back(), "the air speed, 1.5 m/s: more air would do more");
}

TEST(Search, TheSameListAtEveryRun) {
  const Requirement need = Need(0.9, ForcedAir{1});
  const Selection first = SelectPlateFins(need, {}).value();
  const Selection again = SelectPlateFins(need, {}).value();
  ASSERT_EQ(first.candidates.size(), again.candidates.size());
  for (std::size_t i = 0; i < first.candidates.size(); ++i) {
    EXPECT_EQ(Dimensions(first.candidates[i]), Dimensions(again.candidates[i]));
    // Compared exactly and not with a tolerance: the same input must give the same bits.
    EXPECT_EQ(first.candidates[i].rating.rsa, again.candidates[i].rating.rsa);
  }
}

TEST(Search, RefusesARequirementNoSinkCanMeet) {
  const auto reason = [](Requirement need) {
    const Outcome<Selection> found = SelectPlateFins(need, {});
    EXPECT_FALSE(found.ok());
    return found.reason();
  };
  EXPECT_NE(reason(Need(0)).find("no heat sink can do it"), std::string::npos);
  EXPECT_NE(reason(Need(-1.2)).find("no heat sink can do it"), std::string::npos);
  Requirement need = Need(1);
  need.power = 0;
  EXPECT_EQ(reason(need), "the power must be above 0 W");
  need = Need(1);
  // 20 mm is below the grid's smallest side, so the message can name that size.
  need.max_width = 20 * kMm;
  EXPECT_EQ(reason(need), "no sink of the grid fits: the smallest is 25 x 25 mm");
  need = Need(1);
  // Here the width and length are free and only the height rules everything out, so the more
  // general message is given, with the device named.
  need.max_height = 5 * kMm;
  EXPECT_EQ(reason(need),
            "no sink of the grid fits the sizes allowed with the device (TO-220) on its base");
  // An orientation that cannot be rated must be refused with the rating's reason, not reported as
  // a requirement that nothing meets.
  need = Need(1, StillAir{Orientation::kFinsHorizontal});
  EXPECT_NE(reason(need).find("no published correlation"), std::string::npos);
}

}  // namespace
}  // namespace heatsink::sizing
