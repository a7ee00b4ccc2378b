// What a run of --rate or --select found, with what it was asked: the one
// input of the table and JSON writers.
#pragma once

#include <optional>
#include <string>

#include "calc/methods.h"
#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

struct RatedSink {
  sizing::PlateFinSink sink;
  sizing::Conditions conditions;
  sizing::Footprint footprint;
  bool best_fin_count = false;  // the fin count was chosen, not typed
  sizing::Rating rating;
};

// Where the requirement's figures came from.
struct RequirementSource {
  std::string file;                        // empty: all typed
  std::optional<heatsink::Method> method;  // of the file
};

struct SelectedSinks {
  sizing::Requirement requirement;
  RequirementSource source;
  sizing::Rank rank = sizing::Rank::kVolume;
  sizing::Selection selection;
};

// Tj = Ta + Pd (RΘjc + RΘcs + RΘsa) with the sink's predicted RΘsa; nothing
// while RΘjc is not known (RΘcs unknown counts as 0: a method-D clip-on
// sink's RΘca holds its contact).
inline std::optional<double> JunctionTemperature(const sizing::Requirement& r, double rsa) {
  if (!r.rjc) return std::nullopt;
  return r.ambient + r.power * (*r.rjc + r.rcs.value_or(0) + rsa);
}

// "RΘca" for a requirement from method D, else "RΘsa".
inline std::string_view RequirementLabel(const RequirementSource& source) {
  return source.method == heatsink::Method::D ? "RΘca" : "RΘsa";
}

}  // namespace heatsink::selector
