/*
 * Keeps one process-wide list of measured figures, which benchmarks fill through Record while they
 * run and PrintFigures walks once at the end, in order of first recording.
 */
#include "figures.h"

#include <cstdio>
#include <vector>

namespace heatsink::bench {
namespace {

struct Figure {
  std::string name;
  double value;
  std::string unit;
  std::optional<double> limit;
};

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

}  // namespace

void Record(const std::string& name, double value, const std::string& unit,
            std::optional<double> limit) {
  // Names are the keys: recording one again overwrites its entry in place, so a benchmark function
  // that runs twice still gives one row.
  for (Figure& figure : Figures()) {
    if (figure.name == name) {
      figure = Figure{name, value, unit, limit};
      return;
    }
  }
  Figures().push_back(Figure{name, value, unit, limit});
}

int PrintFigures() {
  int missed = 0;
  std::printf("\n%-52s %12s %-6s %s\n", "figure", "value", "unit", "target");
  for (const Figure& f : Figures()) {
    std::string verdict;
    if (f.limit) {
      char text[96];
      if (f.value <= *f.limit) {
        std::snprintf(text, sizeof text, "<= %g: met", *f.limit);
      } else {
        ++missed;
        // A value of 20 against a limit of 16 prints "MISSED by 4 (1.25x)"; a limit of 0 has no
        // ratio, so 0.00x is printed instead of dividing by zero.
        std::snprintf(text, sizeof text, "<= %g: MISSED by %g (%.2fx)", *f.limit,
                      f.value - *f.limit, *f.limit > 0 ? f.value / *f.limit : 0.0);
      }
      verdict = text;
    }
    std::printf("%-52s %12.6g %-6s %s\n", f.name.c_str(), f.value, f.unit.c_str(), verdict.c_str());
  }
  return missed;
}

}  // namespace heatsink::bench
