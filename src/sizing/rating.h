// The predicted sink-to-ambient resistance of one plate-fin sink in given
// conditions: convection, radiation and spreading, at the sink temperature
// they produce together.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sizing/sizing_types.h"

namespace heatsink::sizing {

// Why the geometry cannot be a sink, in the user's terms ("the fins do not
// fit the width: 12 fins of 3 mm need more than 30 mm"), or nothing.
std::optional<std::string> GeometryFault(const PlateFinSink& sink);

// The fin gap b = (W - N t) / (N - 1).
double FinGap(const PlateFinSink& sink);

// Rates the sink. Fails with a plain reason for a geometry that cannot be
// built, conditions outside physics (a speed below 0, an emissivity outside
// 0-1), an orientation no correlation covers, or a loop that does not settle.
Outcome<Rating> RatePlateFin(const PlateFinSink& sink, const Conditions& conditions,
                             const Footprint& footprint);
// The same, with the loop started where a neighbouring sink's settled
// (its surface_rise and loop_slope): that saves a pass or two.
Outcome<Rating> RatePlateFin(const PlateFinSink& sink, const Conditions& conditions,
                             const Footprint& footprint, LoopStart start);

// The same without the range notes (warnings stays empty), for a search that
// notes only the few it shows; RangeNotes gives them afterwards, from the
// rise the rating settled on.
Outcome<Rating> RateUnnoted(const PlateFinSink& sink, const Conditions& conditions,
                            const Footprint& footprint, LoopStart start);
std::vector<RangeNote> RangeNotes(const PlateFinSink& sink, const Conditions& conditions,
                                  const Footprint& footprint, const Rating& rating);

// The sink's parts with the fin surfaces held at a given rise above ambient
// (K): one pass of the loop RatePlateFin closes. For tests of the closure.
Outcome<Rating> RateAtSurfaceRise(const PlateFinSink& sink, const Conditions& conditions,
                                  const Footprint& footprint, double surface_rise);

// The smallest and largest fin counts a sink of this width can have with
// gaps of at least min_gap (m); nothing when not even two fins fit.
struct FinCountRange {
  int fewest = 2;
  int most = 2;
};
std::optional<FinCountRange> AllowedFinCounts(double width, double fin_thickness, double min_gap);

// Whether a device of this footprint sits on a base of these sides, either
// way round (a whole-base footprint always does).
bool FootprintFits(const Footprint& footprint, double width, double length);
// Spreading is worked out on circles of the source's and the base's areas,
// which holds for bases not much longer than wide: up to this ratio.
inline constexpr double kMaxSpreadingAspect = 4;
bool SpreadingInRange(const Footprint& footprint, double width, double length);

// Production limits on the gap: at least this in forced and in still air.
inline constexpr double kMinGapForced = 2.5e-3;
inline constexpr double kMinGapStill = 4.0e-3;
inline constexpr double kMaxFinHeightInGaps = 8;
double MinimumGap(const Cooling& cooling);

// The fin count of lowest RΘsa for the sink's other dimensions, among the
// counts AllowedFinCounts gives for the cooling's minimum gap. The sink's own
// fin_count is ignored.
Outcome<PlateFinSink> WithBestFinCount(PlateFinSink sink, const Conditions& conditions,
                                       const Footprint& footprint);

}  // namespace heatsink::sizing
