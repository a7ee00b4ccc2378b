// The search for the smallest generic plate-fin sinks that meet a
// requirement, over a grid of standard-looking extrusion sizes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "sizing/sizing_types.h"

namespace heatsink::sizing {

enum class Rank { kVolume, kMass };

struct SearchOptions {
  Rank rank = Rank::kVolume;
  int max_candidates = 10;
};

struct Candidate {
  PlateFinSink sink;
  Rating rating;
  bool meets = false;
};

struct Selection {
  // When met: those that meet the requirement, smallest first (volume or
  // mass), then by RΘsa. When not: the closest ones, lowest RΘsa first.
  std::vector<Candidate> candidates;
  bool met = false;
  // When not met: what stops them, in the user's words ("the largest width
  // allowed, 100 mm", "still air: forced air would do more").
  std::vector<std::string> limits;
  int evaluated = 0;  // geometries rated
};

// The grid (metres): widths and lengths 25-300 mm, fin heights 6-80 mm, fin
// thicknesses 1-3 mm, bases 3-10 mm.
std::span<const double> GridWidths();
std::span<const double> GridLengths();
std::span<const double> GridFinHeights();
std::span<const double> GridFinThicknesses();
std::span<const double> GridBaseThicknesses();

// Fails for a requirement no sink can meet by its nature (RΘsa max zero or
// below: the calculator's "no heat sink can do it"; no power; an envelope
// smaller than the grid's smallest sink) or conditions RatePlateFin refuses.
Outcome<Selection> SelectPlateFins(const Requirement& requirement, const SearchOptions& options);

}  // namespace heatsink::sizing
