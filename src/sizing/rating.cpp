#include "sizing/rating.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "sizing/air.h"
#include "sizing/correlations.h"

namespace heatsink::sizing {
namespace {

constexpr int kMaxPasses = 60;
// A step that moves the surface rise 0.8 of the way to where the heat
// balance puts it: still-air R falls about as rise^-1/4, so the plain step
// overshoots by a quarter and this one lands near the root.
constexpr double kDamping = 0.8;
// Settled when a pass changes the rise by less than this part of it.
constexpr double kSettled = 1e-6;
// The longest secant step taken the way the plain step points, in plain
// steps: where the balance lies almost along rise = wanted (a slope near
// 1, as with convection alone on a small sink) the plain step creeps and
// the secant's is the one that reaches the root.
constexpr double kLongestSecant = 50;
// Above this film temperature the air fits leave their checked range.
constexpr double kHottestFilm = 400;  // K

std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

std::string Millimetres(double metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g mm", metres * 1e3);
  return text;
}

Orientation OrientationOf(const Cooling& cooling) {
  if (const auto* forced = std::get_if<ForcedAir>(&cooling)) return forced->orientation;
  return std::get<StillAir>(cooling).orientation;
}

std::optional<std::string> UncoveredOrientation(Orientation orientation) {
  switch (orientation) {
    case Orientation::kFinsVertical:
    case Orientation::kBaseHorizontalUp: return std::nullopt;
    case Orientation::kFinsHorizontal:
      return "no published correlation covers fins horizontal on a vertical base; rate it with "
             "fins vertical or base horizontal, fins up";
    case Orientation::kBaseHorizontalDown:
      return "no published correlation covers a horizontal base with the fins pointing down; "
             "rate it with fins vertical or base horizontal, fins up";
  }
  return "unknown orientation";
}

// Forced air between the fins: it depends only on the inlet air, so it is
// worked out once for the whole loop.
struct ForcedFlow {
  double h = 0;  // Teertstra's, referred to the inlet temperature
  double channel_speed = 0;
  double pressure_drop = 0;
  double duct_reynolds = 0;
};

ForcedFlow ForcedFlowOf(const PlateFinSink& s, const ForcedAir& air, double gap,
                        const AirProperties& inlet) {
  ForcedFlow flow;
  flow.channel_speed = air.approach_speed * s.width / ((s.fin_count - 1) * gap);
  if (flow.channel_speed <= 0) return flow;
  const double reynolds_gap = flow.channel_speed * gap / inlet.kinematic_viscosity;
  flow.h = TeertstraNu(reynolds_gap * gap / s.length, inlet.prandtl) * inlet.conductivity / gap;
  flow.duct_reynolds =
      flow.channel_speed * HydraulicDiameter(gap, s.fin_height) / inlet.kinematic_viscosity;
  flow.pressure_drop = PressureDrop(
      {s.width, s.length, s.fin_height, gap, s.fin_count, s.fin_thickness, flow.channel_speed},
      inlet);
  return flow;
}

// What one pass of the loop knows: the sink, the air and the surface rise.
struct Pass {
  const PlateFinSink& sink;
  const Conditions& conditions;
  double source_area;  // clipped to the base
  double gap;
  AirProperties inlet;
  double ambient;  // K
  std::optional<ForcedFlow> forced;
  SpreadingShape spreading;
  double rise;
};

// Natural convection on the channels (h) and on the outer faces and back.
struct NaturalFilm {
  double elenbaas = 0;  // fins vertical only
  double channel_h = 0;
  double outer_h = 0;  // end fins' outer faces (and the edges)
  double back_h = 0;   // the base's back beside the device
};

NaturalFilm StillAirFilm(const Pass& p, Orientation orientation) {
  const PlateFinSink& s = p.sink;
  const AirProperties film = AirAt(p.ambient + p.rise / 2);
  NaturalFilm result;
  if (orientation == Orientation::kFinsVertical) {
    result.elenbaas = Elenbaas(film, p.rise, p.gap, s.length);
    result.channel_h = BarCohenRohsenowNu(result.elenbaas) * film.conductivity / p.gap;
    const double plate = ChurchillChuVerticalNu(Rayleigh(film, p.rise, s.length), film.prandtl);
    result.outer_h = plate * film.conductivity / s.length;
    result.back_h = result.outer_h;
    return result;
  }
  const double nu = TariMehrtashNu(Rayleigh(film, p.rise, p.gap), p.gap, s.fin_height, s.length);
  result.channel_h = nu * film.conductivity / p.gap;
  const double plate = ChurchillChuVerticalNu(Rayleigh(film, p.rise, s.fin_height), film.prandtl);
  result.outer_h = plate * film.conductivity / s.fin_height;
  const double characteristic = s.width * s.length / (2 * (s.width + s.length));
  result.back_h = HotPlateFacingDownNu(Rayleigh(film, p.rise, characteristic)) * film.conductivity /
                  characteristic;
  return result;
}

// What the inputs of the still-air correlations say about their ranges.
void NoteStillAirRanges(const Pass& p, Orientation orientation, double elenbaas,
                        std::vector<RangeNote>& notes) {
  const PlateFinSink& s = p.sink;
  if (orientation == Orientation::kFinsVertical) {
    if (elenbaas < kElenbaasLow || elenbaas > kElenbaasHigh)
      notes.push_back({"Elenbaas number " + Figure(elenbaas) +
                       " outside the range of Bar-Cohen & Rohsenow (0.1-1e5)"});
    return;
  }
  const TariMehrtashRanges ranges = TariMehrtashInRange(p.gap, s.fin_height, s.length);
  if (!ranges.gap_to_height)
    notes.push_back({"gap/fin height " + Figure(p.gap / s.fin_height) +
                     " outside Tari & Mehrtash's range 0.35-2.94: extrapolated"});
  if (!ranges.height_to_length)
    notes.push_back({"fin height/length " + Figure(s.fin_height / s.length) +
                     " outside Tari & Mehrtash's range 0.015-0.1: extrapolated"});
  if (!ranges.gap_to_length)
    notes.push_back({"gap/length " + Figure(p.gap / s.length) +
                     " outside Tari & Mehrtash's range 0.026-0.059: extrapolated"});
}

// The channels' h in forced air, blended with natural convection so that R
// runs on continuously from still air: Nu³ = Nu_forced³ + Nu_natural³.
double BlendedChannelH(const ForcedFlow& flow, double natural_h) {
  return CubeRoot(flow.h * flow.h * flow.h + natural_h * natural_h * natural_h);
}

// The models behind a rating, in one line: one text for each combination,
// made once.
std::string_view CorrelationName(const Conditions& conditions, Orientation orientation,
                                 bool spreading) {
  static const std::array<std::string, 16> names = [] {
    std::array<std::string, 16> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
      std::string name =
          (i & 1) == 0 ? "Bar-Cohen & Rohsenow 1984 channels, Churchill & Chu 1975 outer faces"
                       : "Tari & Mehrtash 2013 fins up, Churchill & Chu 1975 end fins";
      if ((i & 2) != 0) name = "Teertstra et al. 1999 ducted laminar, blended with " + name;
      if ((i & 4) != 0) name += "; grey-cavity radiation";
      if ((i & 8) != 0) name += "; Lee et al. 1995 spreading";
      made[i] = std::move(name);
    }
    return made;
  }();
  const std::size_t index = (orientation == Orientation::kFinsVertical ? 0 : 1) |
                            (std::holds_alternative<ForcedAir>(conditions.cooling) ? 2 : 0) |
                            (conditions.radiation ? 4 : 0) | (spreading ? 8 : 0);
  return names[index];
}

// Every part of the rating with the fin surfaces at p.rise above ambient;
// returns the Elenbaas number for the range notes.
double RatePass(const Pass& p, Rating& rating) {
  const PlateFinSink& s = p.sink;
  const Orientation orientation = OrientationOf(p.conditions.cooling);
  const NaturalFilm natural = StillAirFilm(p, orientation);
  const double channel_h =
      p.forced ? BlendedChannelH(*p.forced, natural.channel_h) : natural.channel_h;

  const double k = s.material.conductivity;
  // Each fin face carries half the tip: Lc = H + t/2.
  const double corrected = s.fin_height + s.fin_thickness / 2;
  const double face = corrected * s.length;
  const double channel_faces = 2.0 * (s.fin_count - 1);
  const double channel_base = (s.fin_count - 1) * p.gap * s.length;
  const double back = s.width * s.length - p.source_area;
  const double edges = 2 * s.base_thickness * s.length;
  const double channel_eff = FinEfficiency(channel_h, k, s.fin_thickness, s.length, corrected);
  const double outer_eff = FinEfficiency(natural.outer_h, k, s.fin_thickness, s.length, corrected);
  double convection = channel_h * (channel_base + channel_eff * channel_faces * face) +
                      natural.outer_h * outer_eff * 2 * face + natural.back_h * back;
  if (orientation == Orientation::kFinsVertical) convection += natural.outer_h * edges;

  double radiation = 0;
  const double eps = s.finish.emissivity;
  if (p.conditions.radiation && eps > 0) {
    const double ta = p.ambient;
    const double ts = ta + p.rise;
    const double flux = kStefanBoltzmann * (ts * ts * ts * ts - ta * ta * ta * ta);
    // A channel: its front and its two open ends, seen through its walls.
    const double opening = p.gap * s.length + 2 * p.gap * s.fin_height;
    const double walls = 2 * s.fin_height * s.length + p.gap * s.length;
    const double channels = (s.fin_count - 1) * CavityRadiationArea(opening, walls, eps);
    const double ends = s.width * s.base_thickness + s.fin_count * s.fin_thickness * s.fin_height;
    const double outside = 2 * s.fin_height * s.length + s.fin_count * s.fin_thickness * s.length +
                           2 * ends + back + edges;
    radiation = flux * (channels + eps * outside) / p.rise;
  }

  const double behind = 1 / (convection + radiation);
  rating.spreading = p.spreading.ResistanceMax(behind);
  rating.convection = 1 / convection;
  rating.radiation = radiation > 0 ? 1 / radiation : 0;
  rating.rsa = rating.spreading + behind;
  rating.fin_efficiency = channel_eff;
  rating.h = channel_h;
  rating.h_outer = natural.outer_h;
  rating.surface_rise = p.rise;
  rating.power = p.rise / behind;
  rating.sink_rise = rating.power * rating.rsa;
  return natural.elenbaas;
}

// The surface rise that one pass's parts ask for.
double BalancedRise(const Conditions& conditions, const Rating& rating) {
  const double behind = rating.rsa - rating.spreading;
  if (const auto* power = std::get_if<Power>(&conditions.heat)) return power->watts * behind;
  const double sink_rise = std::get<SinkRise>(conditions.heat).kelvin;
  return sink_rise * behind / rating.rsa;
}

std::optional<std::string> ConditionsFault(const Conditions& conditions, const Finish& finish) {
  if (!std::isfinite(conditions.ambient) || conditions.ambient < -50 || conditions.ambient > 150)
    return "an ambient of " + Figure(conditions.ambient) + " °C is outside -50 to 150 °C";
  if (const auto* power = std::get_if<Power>(&conditions.heat)) {
    if (!(power->watts > 0)) return "the power must be above 0 W";
  } else if (!(std::get<SinkRise>(conditions.heat).kelvin > 0)) {
    return "the sink rise must be above 0 K";
  }
  if (const auto* forced = std::get_if<ForcedAir>(&conditions.cooling))
    if (!(forced->approach_speed >= 0) || !std::isfinite(forced->approach_speed))
      return "the air speed must be 0 m/s or more";
  if (!(finish.emissivity >= 0 && finish.emissivity <= 1))
    return "the emissivity must be between 0 and 1";
  return UncoveredOrientation(OrientationOf(conditions.cooling));
}

Pass MakePass(const PlateFinSink& sink, const Conditions& conditions, const Footprint& footprint,
              double rise) {
  const double base_area = sink.width * sink.length;
  const double source = footprint.whole_base() ? base_area : std::min(footprint.area, base_area);
  const double ambient = conditions.ambient + kKelvinOffset;
  const double gap = FinGap(sink);
  const AirProperties inlet = AirAt(ambient);
  std::optional<ForcedFlow> forced;
  if (const auto* air = std::get_if<ForcedAir>(&conditions.cooling))
    forced = ForcedFlowOf(sink, *air, gap, inlet);
  const SpreadingShape spreading(source, base_area, sink.base_thickness,
                                 sink.material.conductivity);
  return Pass{sink, conditions, source, gap, inlet, ambient, forced, spreading, rise};
}

// The rating's figures that do not come out of the loop.
void Describe(const Pass& pass, const Footprint& footprint, Rating& rating) {
  const PlateFinSink& sink = pass.sink;
  if (pass.forced) {
    rating.channel_speed = pass.forced->channel_speed;
    rating.pressure_drop = pass.forced->pressure_drop;
  }
  const double base_area = sink.width * sink.length;
  const bool spreading = !footprint.whole_base() && footprint.area < base_area;
  rating.correlation =
      CorrelationName(pass.conditions, OrientationOf(pass.conditions.cooling), spreading);
  rating.gap = pass.gap;
  rating.volume = sink.width * sink.length * (sink.fin_height + sink.base_thickness);
  rating.mass =
      sink.material.density * (sink.width * sink.length * sink.base_thickness +
                               sink.fin_count * sink.fin_thickness * sink.fin_height * sink.length);
}

// Which inputs lie outside the ranges of their correlations (and of usual
// production), with the pass the loop settled on.
void Note(const Pass& pass, double elenbaas, const Footprint& footprint,
          std::vector<RangeNote>& notes) {
  const PlateFinSink& sink = pass.sink;
  const Conditions& conditions = pass.conditions;
  NoteStillAirRanges(pass, OrientationOf(conditions.cooling), elenbaas, notes);
  if (pass.ambient + pass.rise / 2 > kHottestFilm)
    notes.push_back({"the sink runs above 250 °C: beyond the air property fits"});
  if (pass.forced && pass.forced->duct_reynolds > kLaminarReynoldsLimit)
    notes.push_back({"Re_Dh " + Figure(pass.forced->duct_reynolds) +
                     " above 2300: turbulent, outside the model's range"});
  if (!footprint.whole_base() && footprint.area > sink.width * sink.length)
    notes.push_back({"the device's footprint (" + footprint.label +
                     ") is larger than the base: taken as the whole base"});
  else if (!FootprintFits(footprint, sink.width, sink.length))
    notes.push_back({"the device (" + footprint.label + ") does not fit on the base"});
  if (!SpreadingInRange(footprint, sink.width, sink.length))
    notes.push_back(
        {"a base more than 4 times as long as wide: the spreading, worked out on "
         "circles, is optimistic"});
  const double least = MinimumGap(conditions.cooling);
  if (pass.gap < least - 1e-12)
    notes.push_back({"a gap of " + Millimetres(pass.gap) + " is below " + Millimetres(least) +
                     ", the least such an extrusion has here"});
  if (sink.fin_height > kMaxFinHeightInGaps * pass.gap + 1e-12)
    notes.push_back({"fins taller than 8 gaps are hard to extrude"});
}

// The loop solves rise = wanted(rise), wanted being what the heat balance
// of one pass asks for: a plain step first, then secant steps on the
// difference, which settle in a handful of passes where a plain fixed
// point needs a dozen.
Outcome<Rating> Rate(const PlateFinSink& sink, const Conditions& conditions,
                     const Footprint& footprint, LoopStart start, bool noted) {
  if (!(start.rise > 0) || !std::isfinite(start.rise)) start = LoopStart{};
  // A slope of 1 or more would make the first step meaningless.
  if (!(start.slope < 0.9) || !std::isfinite(start.slope)) start.slope = 0;
  if (auto fault = GeometryFault(sink)) return Outcome<Rating>::Failure(*fault);
  if (auto fault = ConditionsFault(conditions, sink.finish))
    return Outcome<Rating>::Failure(*fault);
  Pass pass = MakePass(sink, conditions, footprint, start.rise);
  Rating rating;
  double previous_rise = 0;
  double previous_miss = 0;
  for (int passes = 1; passes <= kMaxPasses; ++passes) {
    const double elenbaas = RatePass(pass, rating);
    const double wanted = BalancedRise(conditions, rating);
    if (!std::isfinite(wanted) || wanted <= 0) break;
    const double miss = wanted - pass.rise;
    if (std::fabs(miss) <= kSettled * wanted) {
      rating.passes = passes;
      if (passes > 1 && pass.rise != previous_rise)
        rating.loop_slope = 1 + (miss - previous_miss) / (pass.rise - previous_rise);
      Describe(pass, footprint, rating);
      if (noted) Note(pass, elenbaas, footprint, rating.warnings);
      return rating;
    }
    // The first step follows the known slope: rise + miss / (1 - slope)
    // lands on the root when the balance is straight.
    double next = passes == 1 ? pass.rise + miss / (1 - start.slope) : wanted;
    if (passes > 1 && miss != previous_miss) {
      next = pass.rise - miss * (pass.rise - previous_rise) / (miss - previous_miss);
      // A secant step that leaves the region the plain step points to is
      // not trusted, unless it goes the same way and no further than
      // kLongestSecant plain steps; else the damped step is taken.
      const double step = next - pass.rise;
      const bool near_plain = std::fabs(step) <= 2 * std::fabs(miss);
      const bool along_plain =
          step * miss > 0 && std::fabs(step) <= kLongestSecant * std::fabs(miss);
      if (!std::isfinite(next) || next <= 0 || !(near_plain || along_plain))
        next = pass.rise + kDamping * miss;
    }
    previous_rise = pass.rise;
    previous_miss = miss;
    pass.rise = next;
  }
  return Outcome<Rating>::Failure("the sink temperature did not settle in " +
                                  std::to_string(kMaxPasses) + " passes");
}

}  // namespace

double FinGap(const PlateFinSink& sink) {
  return (sink.width - sink.fin_count * sink.fin_thickness) / (sink.fin_count - 1);
}

bool FootprintFits(const Footprint& footprint, double width, double length) {
  if (footprint.whole_base() || footprint.width <= 0 || footprint.length <= 0) return true;
  const double slack = 1e-9;
  const auto fits = [&](double w, double l) { return w <= width + slack && l <= length + slack; };
  return fits(footprint.width, footprint.length) || fits(footprint.length, footprint.width);
}

bool SpreadingInRange(const Footprint& footprint, double width, double length) {
  if (footprint.whole_base() || footprint.area >= width * length) return true;
  return std::max(width, length) <= kMaxSpreadingAspect * std::min(width, length);
}

double MinimumGap(const Cooling& cooling) {
  return std::holds_alternative<ForcedAir>(cooling) ? kMinGapForced : kMinGapStill;
}

std::optional<std::string> GeometryFault(const PlateFinSink& s) {
  const auto positive = [](double x) { return std::isfinite(x) && x > 0; };
  if (!positive(s.width)) return "the width must be above 0 mm";
  if (!positive(s.length)) return "the length must be above 0 mm";
  if (!positive(s.fin_height)) return "the fin height must be above 0 mm";
  if (!positive(s.base_thickness)) return "the base must be above 0 mm thick";
  if (!positive(s.fin_thickness)) return "the fins must be above 0 mm thick";
  if (s.fin_count < 2) return "a plate-fin sink has at least 2 fins";
  if (s.fin_count * s.fin_thickness >= s.width)
    return "the fins do not fit the width: " + std::to_string(s.fin_count) + " fins of " +
           Millimetres(s.fin_thickness) + " need more than " + Millimetres(s.width);
  if (!(s.material.conductivity > 0) || !(s.material.density > 0))
    return "the material needs a conductivity and a density above 0";
  return std::nullopt;
}

Outcome<Rating> RateAtSurfaceRise(const PlateFinSink& sink, const Conditions& conditions,
                                  const Footprint& footprint, double surface_rise) {
  if (auto fault = GeometryFault(sink)) return Outcome<Rating>::Failure(*fault);
  if (auto fault = ConditionsFault(conditions, sink.finish))
    return Outcome<Rating>::Failure(*fault);
  Rating rating;
  const Pass pass = MakePass(sink, conditions, footprint, surface_rise);
  const double elenbaas = RatePass(pass, rating);
  Describe(pass, footprint, rating);
  Note(pass, elenbaas, footprint, rating.warnings);
  return rating;
}

Outcome<Rating> RatePlateFin(const PlateFinSink& sink, const Conditions& conditions,
                             const Footprint& footprint) {
  return Rate(sink, conditions, footprint, LoopStart{}, true);
}

Outcome<Rating> RatePlateFin(const PlateFinSink& sink, const Conditions& conditions,
                             const Footprint& footprint, LoopStart start) {
  return Rate(sink, conditions, footprint, start, true);
}

Outcome<Rating> RateUnnoted(const PlateFinSink& sink, const Conditions& conditions,
                            const Footprint& footprint, LoopStart start) {
  return Rate(sink, conditions, footprint, start, false);
}

std::vector<RangeNote> RangeNotes(const PlateFinSink& sink, const Conditions& conditions,
                                  const Footprint& footprint, const Rating& rating) {
  std::vector<RangeNote> notes;
  if (GeometryFault(sink) || ConditionsFault(conditions, sink.finish)) return notes;
  const Pass pass = MakePass(sink, conditions, footprint, rating.surface_rise);
  const double elenbaas = StillAirFilm(pass, OrientationOf(conditions.cooling)).elenbaas;
  Note(pass, elenbaas, footprint, notes);
  return notes;
}

std::optional<FinCountRange> AllowedFinCounts(double width, double fin_thickness, double min_gap) {
  // N t + (N - 1) b <= W with b >= min_gap.
  const int most = static_cast<int>(std::floor((width + min_gap) / (fin_thickness + min_gap)));
  if (most < 2) return std::nullopt;
  return FinCountRange{2, most};
}

Outcome<PlateFinSink> WithBestFinCount(PlateFinSink sink, const Conditions& conditions,
                                       const Footprint& footprint) {
  const auto counts =
      AllowedFinCounts(sink.width, sink.fin_thickness, MinimumGap(conditions.cooling));
  if (!counts)
    return Outcome<PlateFinSink>::Failure("not even 2 fins of " + Millimetres(sink.fin_thickness) +
                                          " fit " + Millimetres(sink.width) + " with gaps of " +
                                          Millimetres(MinimumGap(conditions.cooling)));
  double best = 0;
  int best_count = 0;
  std::string reason;
  for (int n = counts->fewest; n <= counts->most; ++n) {
    sink.fin_count = n;
    const Outcome<Rating> rated = RatePlateFin(sink, conditions, footprint);
    if (!rated) {
      reason = rated.reason();
      continue;
    }
    if (best_count == 0 || rated.value().rsa < best) {
      best = rated.value().rsa;
      best_count = n;
    }
  }
  if (best_count == 0) return Outcome<PlateFinSink>::Failure(reason);
  sink.fin_count = best_count;
  return sink;
}

}  // namespace heatsink::sizing
