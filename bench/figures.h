// The figures the benchmarks measure, gathered so that a run ends with one
// plain table: each figure with its unit, its target and whether it is met.
#pragma once

#include <optional>
#include <string>

namespace heatsink::bench {

// Records (or replaces) a figure; limit is the largest value that meets the target.
void Record(const std::string& name, double value, const std::string& unit,
            std::optional<double> limit = std::nullopt);
// Prints the table; returns how many targets were missed.
int PrintFigures();

}  // namespace heatsink::bench
