/*
 * Writes one candidate as a single line of text and makes the name of the file to hold it.
 * CandidateRecord puts the sink's description first, then the cooling and the rest of the
 * requirement, then the rated figures, with one lambda building every pair. Some keys appear only
 * when they apply, so a reader must look pairs up by key, not by position.
 */
#include "selector/candidate_record.h"

#include <cstdio>
#include <variant>

#include "calc/saved_calc_file.h"
#include "selector/candidate_figures.h"

namespace heatsink::selector {
namespace {

std::string Number(double value) {
  char text[32];
  // Four significant digits: 0.123456 becomes 0.1235 and 12346 becomes 1.235e+04.
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// A value never holds a blank: "10 x 15 mm" is written "10x15mm".
std::string Word(std::string_view text) {
  std::string word;
  for (const char c : text)
    if (c != ' ') word.push_back(c);
  return word;
}

}  // namespace

std::string CandidateFileName(std::string_view typed) { return TypedFileName(typed, ".SNK"); }

std::string CandidateRecord(const sizing::Requirement& r, const sizing::Candidate& c) {
  const sizing::PlateFinSink& s = c.sink;
  const sizing::Rating& g = c.rating;
  std::string line = "heatsink-candidate";
  // Puts the blank before each pair, so none trails at the end. It does not touch the value, which
  // must come without blanks; the footprint's label goes through Word for that.
  const auto add = [&line](std::string_view key, const std::string& value) {
    line += ' ';
    line += key;
    line += '=';
    line += value;
  };
  add("width_mm", Mm(s.width));
  add("length_mm", Mm(s.length));
  add("fin_height_mm", Mm(s.fin_height));
  add("base_mm", Mm(s.base_thickness));
  add("fins", std::to_string(s.fin_count));
  add("fin_thickness_mm", Mm(s.fin_thickness));
  add("gap_mm", Mm(g.gap));
  add("material", std::string(s.material.name));
  add("finish", std::string(s.finish.name));
  add("emissivity", Number(s.finish.emissivity));
  if (const auto* forced = std::get_if<sizing::ForcedAir>(&r.cooling)) {
    add("air", "forced");
    add("air_speed_ms", Number(forced->approach_speed));
  } else {
    add("air", "still");
    add("orientation",
        std::get<sizing::StillAir>(r.cooling).orientation == sizing::Orientation::kBaseHorizontalUp
            ? "up"
            : "vertical");
  }
  add("ambient_c", Number(r.ambient));
  add("power_w", Number(r.power));
  add("device", Word(r.footprint.label));
  add("rsa_max", Number(r.rsa_max));
  add("margin_pct", Number(r.margin * 100));
  add("rsa", Number(g.rsa));
  add("spreading", Number(g.spreading));
  add("convection", Number(g.convection));
  // Left out, like tj_c and pressure_drop_pa, when there is no such figure, rather than written as
  // zero.
  if (g.radiation > 0) add("radiation", Number(g.radiation));
  add("fin_efficiency", Number(g.fin_efficiency));
  add("sink_rise_k", Number(g.sink_rise));
  if (const std::optional<double> tj = JunctionOf(r, g.rsa)) add("tj_c", Number(*tj));
  if (g.pressure_drop) add("pressure_drop_pa", Number(*g.pressure_drop));
  add("mass_g", Number(g.mass * 1e3));
  add("volume_cm3", Number(g.volume * 1e6));
  add("in_range", g.in_range() ? "yes" : "no");
  line += '\n';
  return line;
}

}  // namespace heatsink::selector
