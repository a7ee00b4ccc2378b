// Limits that physics fixes, and the rating's refusals and range notes.
#include "sizing/rating.h"

#include <gtest/gtest.h>

#include <string>

#include "sizing/materials.h"

namespace heatsink::sizing {
namespace {

constexpr double kMm = 1e-3;

// The gap between fins is (width - fins x thickness) / (fins - 1), so the default 12 fins of 2 mm
// on 100 mm leave 76 / 11 = 6.9 mm. The values are given by position and must follow the order of
// PlateFinSink's members.
PlateFinSink Sink(int fins = 12) {
  return {100 * kMm, 100 * kMm, 40 * kMm,          5 * kMm,
          fins,      2 * kMm,   DefaultMaterial(), DefaultFinish()};
}

const Conditions kStill{40, Power{30}, StillAir{}, true};

// Gives 0 when the rating is refused, so value() is not called on a failed outcome and the calling
// test runs on with the failure already recorded.
double Rsa(const PlateFinSink& sink, const Conditions& conditions = kStill,
           const Footprint& footprint = *FindCaseStyleFootprint("TO-220")) {
  const Outcome<Rating> r = RatePlateFin(sink, conditions, footprint);
  // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a double.
  EXPECT_TRUE(r.ok()) << r.reason();
  return r.ok() ? r.value().rsa : 0;
}

TEST(Rating, BetterConductorsGiveLowerResistance) {
  // Conductivity must count in still and in forced air alike, so the same strict order of the
  // three materials is asked of both.
  for (const Conditions& conditions : {kStill, Conditions{40, Power{30}, ForcedAir{2}, true}}) {
    PlateFinSink sink = Sink();
    sink.material = *FindMaterial("6061-T6");
    const double poor = Rsa(sink, conditions);
    sink.material = *FindMaterial("6063-T5");
    const double good = Rsa(sink, conditions);
    sink.material = *FindMaterial("copper");
    const double best = Rsa(sink, conditions);
    EXPECT_GT(poor, good);
    EXPECT_GT(good, best);
  }
}

TEST(Rating, LowerEmissivityGivesHigherResistance) {
  PlateFinSink sink = Sink();
  // Starting from 0 makes the first comparison a plain check for a positive resistance; after that
  // each finish is held against the one before, so the list must run from high emissivity to low.
  double last = 0;
  for (const char* finish : {"black-anodised", "clear-anodised", "bare"}) {
    sink.finish = *FindFinish(finish);
    const double r = Rsa(sink);
    EXPECT_GT(r, last) << finish;
    last = r;
  }
  // No radiation at all is the limit of falling emissivity, so it must come out above even the
  // bare finish, which is what last holds here.
  Conditions dark = kStill;
  dark.radiation = false;
  EXPECT_GT(Rsa(sink, dark), last);
  // Radiation is a fifth to a quarter of a black sink's heat in still air.
  sink.finish = DefaultFinish();
  const Rating black = RatePlateFin(sink, kStill, WholeBaseFootprint()).value();
  // Convection and radiation work side by side across the same rise, so radiation's share of the
  // heat is the joint resistance over its own. With 1 K/W from surface to air and 4 K/W for
  // radiation alone the share is 0.25. The spreading lies in series before both and is taken off
  // first.
  const double radiated = (black.rsa - black.spreading) / black.radiation;
  EXPECT_GT(radiated, 0.15);
  EXPECT_LT(radiated, 0.30);
}

TEST(Rating, ContinuousFromStillAirIntoLowSpeed) {
  for (const Orientation orientation :
       {Orientation::kFinsVertical, Orientation::kBaseHorizontalUp}) {
    // At 0.1 mm/s the forced-air path must give the still-air answer to one part in a thousand, in
    // each orientation, or the model would have a step at zero speed.
    const double still = Rsa(Sink(), {40, Power{30}, StillAir{orientation}, true});
    const double creeping = Rsa(Sink(), {40, Power{30}, ForcedAir{1e-4, orientation}, true});
    EXPECT_NEAR(creeping, still, 1e-3 * still);
    double last = creeping;
    for (const double speed : {0.05, 0.2, 0.5, 1.0, 2.0, 4.0}) {
      const double r = Rsa(Sink(), {40, Power{30}, ForcedAir{speed, orientation}, true});
      EXPECT_LT(r, last) << speed;
      // Each speed must lower the resistance, but not to less than half of the previous value; a
      // larger drop would mean a break where one correlation hands over to another.
      EXPECT_GT(r, 0.5 * last) << "a jump at " << speed;
      last = r;
    }
  }
}

TEST(Rating, SpreadingVanishesForAFootprintTheSizeOfTheBase) {
  const PlateFinSink sink = Sink();
  const double base_area = sink.width * sink.length;
  // Plain conduction through the base, thickness / (k x area). For 5 mm under 100 x 100 mm that is
  // 0.5 / k, in K/W, and it is what remains of the spreading term when the source covers the whole
  // base.
  const double conduction = sink.base_thickness / (sink.material.conductivity * base_area);
  const Rating whole = RatePlateFin(sink, kStill, WholeBaseFootprint()).value();
  EXPECT_NEAR(whole.spreading, conduction, 1e-9);
  const Rating covering =
      RatePlateFin(sink, kStill, RectangleFootprint(sink.width, sink.length)).value();
  EXPECT_NEAR(covering.spreading, conduction, 1e-9);
  const Rating small = RatePlateFin(sink, kStill, *FindCaseStyleFootprint("TO-220")).value();
  EXPECT_GT(small.spreading, 5 * conduction);
  EXPECT_NE(small.correlation.find("Lee"), std::string_view::npos);
  // A footprint larger than the base is the whole base, and said so.
  const Rating larger =
      RatePlateFin(sink, kStill, RectangleFootprint(2 * sink.width, sink.length)).value();
  EXPECT_NEAR(larger.spreading, conduction, 1e-9);
  // ASSERT, because the next line reads warnings[0] and must not run on an empty list.
  ASSERT_EQ(larger.warnings.size(), 1u);
  EXPECT_NE(larger.warnings[0].text.find("larger than the base"), std::string::npos);
}

TEST(Rating, SaysWhichCorrelationAndWhetherInRange) {
  const Rating vertical = RatePlateFin(Sink(), kStill, WholeBaseFootprint()).value();
  EXPECT_EQ(vertical.correlation,
            "Bar-Cohen & Rohsenow 1984 channels, Churchill & Chu 1975 outer faces; "
            "grey-cavity radiation");
  EXPECT_TRUE(vertical.in_range());
  EXPECT_FALSE(vertical.pressure_drop.has_value());

  // Fins 40 mm high on a 100 mm length: H/L 0.4 is outside Tari & Mehrtash.
  const Rating up =
      RatePlateFin(Sink(), {40, Power{30}, StillAir{Orientation::kBaseHorizontalUp}, true},
                   WholeBaseFootprint())
          .value();
  EXPECT_NE(up.correlation.find("Tari & Mehrtash 2013"), std::string_view::npos);
  // The two pieces must stand in the same note, so each note is tested for both; finding them in
  // two different notes would not do.
  bool extrapolated = false;
  for (const RangeNote& note : up.warnings)
    extrapolated |= note.text.find("fin height/length 0.4") != std::string::npos &&
                    note.text.find("extrapolated") != std::string::npos;
  EXPECT_TRUE(extrapolated);

  // Fast air through wide gaps is no longer laminar.
  const Rating fast =
      RatePlateFin(Sink(6), {40, Power{30}, ForcedAir{8}, true}, WholeBaseFootprint()).value();
  // Six fins leave gaps of (100 - 12) / 5 = 17.6 mm, against 6.9 mm with twelve. ASSERT stops the
  // test before warnings[0] is read if no note was made.
  ASSERT_FALSE(fast.in_range());
  EXPECT_NE(fast.warnings[0].text.find("above 2300"), std::string::npos);
  EXPECT_NE(fast.correlation.find("Teertstra"), std::string_view::npos);
}

TEST(Rating, NotesADeviceThatDoesNotFitAndALongNarrowBase) {
  PlateFinSink sink = Sink();
  // At 300 x 25 mm the base is 12 times as long as wide, well past the limit of 4, and too narrow
  // for a TO-3 though not for a TO-220. Forty fins keep the gaps at 220 / 39 = 5.6 mm.
  sink.width = 300 * kMm;
  sink.length = 25 * kMm;
  sink.fin_count = 40;
  // Joins all the notes, one to a line, so that one comparison fixes their wording, their order
  // and that there are no others.
  const auto notes = [&](const Footprint& footprint) {
    const Rating rating = RatePlateFin(sink, kStill, footprint).value();
    std::string all;
    for (const RangeNote& note : rating.warnings) all += note.text + "\n";
    return all;
  };
  EXPECT_EQ(notes(*FindCaseStyleFootprint("TO-3")),
            "the device (TO-3) does not fit on the base\n"
            "a base more than 4 times as long as wide: the spreading, worked out on circles, "
            "is optimistic\n");
  EXPECT_EQ(notes(*FindCaseStyleFootprint("TO-220")),
            "a base more than 4 times as long as wide: the spreading, worked out on circles, "
            "is optimistic\n");
  // With the whole base as the source there is no spreading to be optimistic about, so the long
  // base earns no note.
  EXPECT_EQ(notes(WholeBaseFootprint()), "");
}

TEST(Rating, RefusesWhatItCannotRate) {
  // Takes the sink by value, so each case can go on changing s after the call.
  const auto reason = [](PlateFinSink sink, Conditions conditions = kStill) {
    const Outcome<Rating> r = RatePlateFin(sink, conditions, WholeBaseFootprint());
    EXPECT_FALSE(r.ok());
    return r.reason();
  };
  PlateFinSink s = Sink();
  s.width = 0;
  EXPECT_EQ(reason(s), "the width must be above 0 mm");
  s = Sink();
  s.fin_height = -3 * kMm;
  EXPECT_EQ(reason(s), "the fin height must be above 0 mm");
  s = Sink(1);
  EXPECT_EQ(reason(s), "a plate-fin sink has at least 2 fins");
  // Fifty fins of 2 mm fill the 100 mm exactly. That is refused too, since no gap would be left
  // for the air.
  s = Sink(50);
  EXPECT_EQ(reason(s), "the fins do not fit the width: 50 fins of 2 mm need more than 100 mm");
  EXPECT_EQ(reason(Sink(), {40, Power{0}, StillAir{}, true}), "the power must be above 0 W");
  EXPECT_EQ(reason(Sink(), {40, Power{30}, ForcedAir{-1}, true}),
            "the air speed must be 0 m/s or more");
  // Only part of the message is compared here, so the rest of its wording may change freely.
  EXPECT_NE(reason(Sink(), {40, Power{30}, StillAir{Orientation::kFinsHorizontal}, true})
                .find("no published correlation covers fins horizontal"),
            std::string::npos);
  EXPECT_NE(reason(Sink(), {40, Power{30}, StillAir{Orientation::kBaseHorizontalDown}, true})
                .find("no published correlation"),
            std::string::npos);
  s = Sink();
  // CustomFinish takes the value as given; the refusal comes from the rating.
  s.finish = CustomFinish(1.5);
  EXPECT_EQ(reason(s), "the emissivity must be between 0 and 1");
}

TEST(Rating, AFixedSinkRiseAndAPowerAgree) {
  const Rating by_power = RatePlateFin(Sink(), kStill, *FindCaseStyleFootprint("TO-3")).value();
  // A round trip: the rise found for 30 W goes back in as the fixed condition, and the power that
  // comes out must be 30 W again. It ties the two ways of stating the load to one balance.
  const Rating by_rise = RatePlateFin(Sink(), {40, SinkRise{by_power.sink_rise}, StillAir{}, true},
                                      *FindCaseStyleFootprint("TO-3"))
                             .value();
  EXPECT_NEAR(by_rise.power, 30, 1e-4);
  EXPECT_NEAR(by_rise.rsa, by_power.rsa, 1e-6);
}

// Convection alone on the grid's smallest sink puts the balance almost
// along rise = wanted: the loop must still settle, where plain steps crept
// and ran out of passes.
TEST(Rating, SettlesWhereTheBalanceLeansAlmostOnItsRoot) {
  const PlateFinSink small{25 * kMm, 25 * kMm,  6 * kMm,           3 * kMm,
                           4,        1.5 * kMm, DefaultMaterial(), DefaultFinish()};
  for (const double watts : {10.0, 40.0}) {
    const Conditions convection_alone{25, Power{watts}, StillAir{}, false};
    const Outcome<Rating> r = RatePlateFin(small, convection_alone, WholeBaseFootprint());
    ASSERT_TRUE(r.ok()) << watts << " W: " << r.reason();
    // Checks the balance itself, rise = power x resistance, to 0.1 % of the rise. An answer that
    // merely stopped changing between passes would not be enough.
    EXPECT_NEAR(r.value().sink_rise, watts * r.value().rsa, 1e-3 * r.value().sink_rise) << watts;
    EXPECT_LE(r.value().passes, 20) << watts;
  }
}

TEST(Rating, BestFinCountIsTheLowestAmongTheAllowed) {
  // The 12 fins of Sink() do not bind the result: the count is chosen anew, and the loop below
  // holds it against each allowed count.
  const Outcome<PlateFinSink> best = WithBestFinCount(Sink(), kStill, WholeBaseFootprint());
  ASSERT_TRUE(best.ok()) << best.reason();
  const double chosen = Rsa(best.value(), kStill, WholeBaseFootprint());
  // Seventeen is the most because 18 fins would leave (100 - 36) / 17 = 3.76 mm, under the
  // smallest gap allowed in still air.
  const FinCountRange range = *AllowedFinCounts(100 * kMm, 2 * kMm, kMinGapStill);
  EXPECT_EQ(range.most, 17);  // 17 fins of 2 mm leave gaps of 4.125 mm
  // The range includes the chosen count itself, where both sides are equal, hence LE and not LT.
  for (int n = range.fewest; n <= range.most; ++n)
    EXPECT_LE(chosen, Rsa(Sink(n), kStill, WholeBaseFootprint())) << n;
  EXPECT_GE(FinGap(best.value()), kMinGapStill);
}

}  // namespace
}  // namespace heatsink::sizing
