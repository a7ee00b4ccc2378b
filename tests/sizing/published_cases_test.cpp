// The model against the published cases it is built from: worked examples,
// closed-form limits and measured bands.
#include <gtest/gtest.h>

#include <cmath>

#include "sizing/air.h"
#include "sizing/correlations.h"
#include "sizing/materials.h"
#include "sizing/rating.h"

namespace heatsink::sizing {
namespace {

constexpr double kMm = 1e-3;

// Çengel & Ghajar, Heat and Mass Transfer, example 9-3: a vertical plate
// 120 mm wide and 180 mm tall with fins 1 mm thick and 24 mm high, at 80 °C
// in air at 30 °C. The book's optimum gap, h and heat, from its own air
// properties at 55 °C and from the program's.
struct CengelCase {
  double ra_l, gap, h;
  int fins;
  double heat;
};

CengelCase Cengel(const AirProperties& air) {
  const double rise = 50;
  const double length = 180 * kMm;
  const double gap = OptimumVerticalGap(air, rise, length);
  const double h = BarCohenRohsenowNu(Elenbaas(air, rise, gap, length)) * air.conductivity / gap;
  const int fins = static_cast<int>(120 * kMm / (gap + 1 * kMm));
  // Fins of efficiency 1, counted alone, as the book does.
  const double heat = h * fins * 2 * 24 * kMm * length * rise;
  return {Rayleigh(air, rise, length), gap, h, fins, heat};
}

TEST(PublishedCases, CengelExample9_3WithTheBooksProperties) {
  AirProperties book{};
  book.conductivity = 0.02772;
  book.prandtl = 0.7215;
  book.kinematic_viscosity = 1.847e-5;
  book.diffusivity = book.kinematic_viscosity / book.prandtl;
  book.expansion = 1.0 / 328;
  const CengelCase c = Cengel(book);
  EXPECT_NEAR(c.ra_l, 1.845e7, 0.005 * 1.845e7);
  EXPECT_NEAR(c.gap, 7.45 * kMm, 0.005 * 7.45 * kMm);
  EXPECT_NEAR(c.h, 4.86, 0.005 * 4.86);
  EXPECT_EQ(c.fins, 14);
  EXPECT_NEAR(c.heat, 29.4, 0.005 * 29.4);
  EXPECT_NEAR(50 / c.heat, 1.70, 0.005 * 1.70);
}

TEST(PublishedCases, CengelExample9_3WithTheProgramsProperties) {
  const CengelCase c = Cengel(AirAt(55 + kKelvinOffset));
  EXPECT_NEAR(c.gap, 7.45 * kMm, 0.03 * 7.45 * kMm);
  EXPECT_NEAR(c.h, 4.86, 0.03 * 4.86);
  EXPECT_EQ(c.fins, 14);
  EXPECT_NEAR(c.heat, 29.4, 0.03 * 29.4);
}

TEST(PublishedCases, AirAgreesWithIncroperaAt300K) {
  const AirProperties air = AirAt(300);
  EXPECT_NEAR(air.viscosity, 1.846e-5, 0.005 * 1.846e-5);
  EXPECT_NEAR(air.conductivity, 0.02623, 0.005 * 0.02623);
  EXPECT_NEAR(air.prandtl, 0.707, 0.01 * 0.707);
}

// S. Lee, ElectronicsCooling 1998: a 4.04 x 6.44 mm source on a base of twice
// its area, k 400, 0.5 mm thick, 1 K/W behind it.
TEST(PublishedCases, LeesSpreadingFigures) {
  const double source = 4.04 * kMm * 6.44 * kMm;
  const Spreading s{source, 2 * source, 0.5 * kMm, 400, 1};
  EXPECT_NEAR(SpreadingResistanceAverage(s), 0.10359, 0.005 * 0.10359);
  EXPECT_NEAR(SpreadingResistanceMax(s), 0.190, 0.005 * 0.190);
}

TEST(PublishedCases, SpreadingOfASourceAsLargeAsTheBaseIsConductionAlone) {
  const double area = 50 * kMm * 80 * kMm;
  for (const double behind : {0.01, 1.0, 100.0}) {
    const Spreading s{area, area, 6 * kMm, 209, behind};
    EXPECT_NEAR(SpreadingResistanceMax(s), 6 * kMm / (209 * area), 1e-12) << behind;
  }
}

TEST(PublishedCases, TeertstraLimits) {
  const double pr = 0.71;
  // Fully developed between plates: Nu_b -> Re_b* Pr / 2.
  for (const double re : {1e-4, 1e-3, 1e-2}) {
    const double developed = re * pr / 2;
    EXPECT_NEAR(TeertstraNu(re, pr), developed, 0.01 * developed) << re;
  }
  // Developing boundary layers on isolated plates: 0.664 sqrt(Re*) Pr^1/3.
  const double re = 1e6;
  const double plates = 0.664 * std::sqrt(re) * std::cbrt(pr);
  EXPECT_NEAR(TeertstraNu(re, pr), plates, 0.01 * plates);
}

TEST(PublishedCases, FinEfficiencyCountsTheThicknessInThePerimeter) {
  // m Lc = sqrt(h 2 (L + t) / (k L t)) Lc; with P = 2 L alone it would be 1 %
  // higher here, so the figure tells the two apart.
  const double h = 40, k = 209, t = 1 * kMm, length = 0.1, lc = 30 * kMm;
  const double m = std::sqrt(h * 2 * (length + t) / (k * length * t));
  EXPECT_NEAR(FinEfficiency(h, k, t, length, lc), std::tanh(m * lc) / (m * lc), 1e-12);
}

PlateFinSink ReferenceSink() {
  return {100 * kMm, 100 * kMm, 40 * kMm, 5 * kMm, 12, 2 * kMm, DefaultMaterial(), DefaultFinish()};
}

// A still-air sink's R scales about as (75 / rise)^1/4: makers' correction
// tables for other rises are exactly that.
TEST(PublishedCases, StillAirRiseScaling) {
  const PlateFinSink sink = ReferenceSink();
  const auto rated = [&](double rise) {
    Outcome<Rating> r =
        RatePlateFin(sink, {25, SinkRise{rise}, StillAir{}, true}, WholeBaseFootprint());
    EXPECT_TRUE(r.ok()) << r.reason();
    return r.value().rsa;
  };
  const double ratio = rated(30) / rated(75);
  EXPECT_GE(ratio, 1.25);
  EXPECT_LE(ratio, 1.40);
}

// Gammeter, Krismer & Kolar (IEEE): a 40 x 100 mm sink, 3 mm base, six fins
// of 1 mm, 30 mm high, k 210, air at 25 °C ducted through it. Their model's
// R at three flows; the conservative laminar model must be at or above it,
// by no more than the spread of published models.
TEST(PublishedCases, ForcedAirBandAgainstGammeterKrismerKolar) {
  const Material k210{"k210", "k 210", 210, 2700};
  const PlateFinSink sink{40 * kMm, 100 * kMm, 30 * kMm, 3 * kMm,
                          6,        1 * kMm,   k210,     DefaultFinish()};
  const struct {
    double litres_per_second, published;
  } cases[] = {{1.10, 1.685}, {1.62, 1.337}, {2.39, 1.074}};
  for (const auto& c : cases) {
    const double approach = c.litres_per_second * 1e-3 / (sink.width * sink.fin_height);
    const Outcome<Rating> r =
        RatePlateFin(sink, {25, Power{20}, ForcedAir{approach}, false}, WholeBaseFootprint());
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_GE(r.value().rsa, 1.00 * c.published) << c.litres_per_second;
    EXPECT_LE(r.value().rsa, 1.35 * c.published) << c.litres_per_second;
    EXPECT_TRUE(r.value().in_range()) << c.litres_per_second;
    ASSERT_TRUE(r.value().pressure_drop.has_value());
    EXPECT_GT(*r.value().pressure_drop, 0);
  }
}

// The loop's answer against a plain fixed point of 100 steps, each step
// one pass at the rise the last one asked for.
TEST(PublishedCases, ClosureMatchesAHundredPlainSteps) {
  const PlateFinSink sink = ReferenceSink();
  const Conditions conditions{40, Power{30}, StillAir{}, true};
  const Footprint footprint = *FindCaseStyleFootprint("TO-3");
  const Outcome<Rating> closed = RatePlateFin(sink, conditions, footprint);
  ASSERT_TRUE(closed.ok()) << closed.reason();
  EXPECT_LE(closed.value().passes, 20);
  double rise = 1;
  Rating plain;
  for (int step = 0; step < 100; ++step) {
    plain = RateAtSurfaceRise(sink, conditions, footprint, rise).value();
    rise = 30 * (plain.rsa - plain.spreading);
  }
  EXPECT_NEAR(closed.value().rsa, plain.rsa, 0.01 * plain.rsa);
  EXPECT_NEAR(closed.value().sink_rise, 30 * closed.value().rsa, 1e-6);
  EXPECT_NEAR(closed.value().power, 30, 1e-6);
}

}  // namespace
}  // namespace heatsink::sizing
