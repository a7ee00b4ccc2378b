// What selector prints: a rating or a list of sinks as a table for people,
// or as one JSON object for scripts. Every table ends on the reminder that
// the figures are estimates.
#pragma once

#include <string>
#include <string_view>

#include "selector/selector_results.h"

namespace heatsink::selector {

inline constexpr std::string_view kEstimateNote =
    "Every figure is an estimate: confirm it with a maker's data or a test.\n";

std::string RateTable(const RatedSink& rated);
std::string RateJson(const RatedSink& rated);

std::string SelectTable(const SelectedSinks& selected);
std::string SelectJson(const SelectedSinks& selected);

}  // namespace heatsink::selector
