/*
 * Turns a finished rating or selection into text, either a table or one JSON object, without
 * computing any sizing itself. Numbers arrive in the sizing library's units and are scaled to mm,
 * cm³ and g as they are written. The tables are built from small text helpers that round, pad and
 * wrap by terminal columns, so that symbols such as Θ and ° don't upset the alignment. The JSON
 * side shares its helpers between the rating and the selection, so a sink has the same keys in
 * both.
 */
#include "selector/selector_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>
#include <vector>

#include "selector/json_writer.h"

namespace heatsink::selector {
namespace {

using sizing::Candidate;
using sizing::Conditions;
using sizing::Cooling;
using sizing::Orientation;
using sizing::PlateFinSink;
using sizing::Rating;
using sizing::Requirement;

constexpr double kMm = 1e3;     // metres to millimetres
constexpr double kCm3 = 1e6;    // m³ to cm³
constexpr double kGrams = 1e3;  // kg to g

// Three significant digits, no exponent, no trailing zeros: 0.0123, 1.2,
// 123, 1234.
std::string Figure(double value) {
  // Has to come before the logarithm: a NaN or infinity has no magnitude that fits an int.
  if (!std::isfinite(value)) return "-";
  // log10(0) is minus infinity, which must not reach the cast to int.
  if (value == 0) return "0";
  // Power of ten of the leading digit: 0.0123 gives -2, 1.2 gives 0 and 1234 gives 3.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // 0.0123 gets 4 decimals and 1.2 gets 2. From 100 up there are none, so 1234 keeps all four
  // digits instead of being rounded to three.
  const int decimals = std::max(0, 2 - magnitude);
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // Zeros are dropped just after a decimal point; without this test 120 would be shown as 12.
  if (shown.find('.') != std::string::npos) {
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
  }
  return shown;
}

// Millimetres from metres: at most two decimals, no trailing zeros.
std::string Mm(double metres) {
  char text[48];
  // Two decimals are always printed, so the text has a point and the trimming of zeros stops
  // there: 0.04 m becomes 40.00, then "40." and then 40.
  std::snprintf(text, sizeof text, "%.2f", metres * kMm);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// The width a text takes in a terminal: every character we print is one
// column, so a UTF-8 sequence counts once.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "RΘsa" is 5 bytes but 4
    // columns.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Text already at or over the width comes back whole, never cut.
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  for (std::size_t n = Columns(text); n < width; ++n) out += ' ';
  return out;
}

constexpr std::size_t kLineColumns = 79;

// first (which ends in its blank), then text broken at blanks into lines
// of at most kLineColumns; the lines after the first start with `hang`
// blanks.
std::string Wrapped(std::string first, std::string_view text, std::size_t hang) {
  std::string out;
  std::string line = std::move(first);
  // False while the line holds just its opening or its hanging blanks. The next word is then added
  // without a separator and without a width test, so a word too long for a line still goes out
  // instead of breaking forever.
  bool line_has_words = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    // Runs of blanks in the text collapse to one.
    if (word.empty()) continue;
    // The 1 is the blank before the word. At 70 columns a word of 8 makes 79 and fits; one of 9
    // starts a new line.
    if (line_has_words && Columns(line) + 1 + Columns(word) > kLineColumns) {
      out += line + "\n";
      line = std::string(hang, ' ');
      line_has_words = false;
    }
    if (line_has_words) line += ' ';
    line += word;
    line_has_words = true;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // The last line is still pending when the loop ends. Empty text therefore still gives one line,
  // the opening without its trailing blanks.
  return out + line + "\n";
}

// Rows of "label  value", the values in one column.
class LabelledRows {
 public:
  void Add(std::string label, std::string value) { rows_.push_back({std::move(label), value}); }
  // Goes over the rows twice, as the value column depends on the longest label. With the indent of
  // 2 and "Fin efficiency" (14 columns) as the longest, values start after 2 + 14 + 2 = 18
  // columns, and their wrapped lines hang there too.
  std::string Text(std::string_view indent = "  ") const {
    std::size_t width = 0;
    for (const auto& [label, value] : rows_) width = std::max(width, Columns(label));
    std::string out;
    for (const auto& [label, value] : rows_)
      out += Wrapped(std::string(indent) + Padded(label, width + 2), value,
                     Columns(indent) + width + 2);
    return out;
  }

 private:
  std::vector<std::pair<std::string, std::string>> rows_;
};

Orientation OrientationOf(const Cooling& cooling) {
  // The generic lambda compiles only if each kind of cooling has an orientation member, so a new
  // kind needs one as well.
  return std::visit([](const auto& air) { return air.orientation; }, cooling);
}

// Short names for the JSON output, which scripts may compare; OrientationText has the wording for
// people.
std::string_view OrientationName(Orientation o) {
  switch (o) {
    case Orientation::kFinsVertical: return "vertical";
    case Orientation::kBaseHorizontalUp: return "up";
    case Orientation::kFinsHorizontal: return "horizontal";
    case Orientation::kBaseHorizontalDown: return "down";
  }
  // Reached just by a value outside the enumeration.
  return "vertical";
}

std::string_view OrientationText(Orientation o) {
  switch (o) {
    case Orientation::kFinsVertical: return "base and fins vertical";
    case Orientation::kBaseHorizontalUp: return "base horizontal, fins up";
    case Orientation::kFinsHorizontal: return "fins horizontal on a vertical base";
    case Orientation::kBaseHorizontalDown: return "base horizontal, fins down";
  }
  return "";
}

// An empty result means the air is not forced. The tables use that to choose the wording and the
// pressure column, and the JSON writes null.
std::optional<double> ApproachSpeed(const Cooling& cooling) {
  if (const auto* forced = std::get_if<sizing::ForcedAir>(&cooling)) return forced->approach_speed;
  return std::nullopt;
}

// rating may be null: a selection has many sinks and so no single speed between the fins to show.
std::string AirText(const Cooling& cooling, const Rating* rating) {
  const std::string orientation(OrientationText(OrientationOf(cooling)));
  const std::optional<double> speed = ApproachSpeed(cooling);
  if (!speed) return "still, " + orientation;
  std::string text = "forced, " + Figure(*speed) + " m/s ahead of the sink in a duct it fills";
  if (rating != nullptr && rating->channel_speed)
    text += " (" + Figure(*rating->channel_speed) + " m/s between the fins)";
  return text + "; " + orientation;
}

std::string SurfaceText(const PlateFinSink& sink) {
  return std::string(sink.material.label) + ", " + std::string(sink.finish.label) +
         " (emissivity " + Figure(sink.finish.emissivity) + ")";
}

std::string FootprintText(const sizing::Footprint& footprint) {
  std::string text = "device contact: " + footprint.label;
  // The area is in m², so the factor for lengths is applied twice: 0.0004 m² is shown as 400 mm².
  if (!footprint.whole_base()) text += " (" + Figure(footprint.area * kMm * kMm) + " mm²)";
  return text;
}

std::string RangeText(const Rating& rating) { return rating.in_range() ? "yes" : "no"; }

// -- JSON ------------------------------------------------------------------

void OptionalNumber(JsonWriter& json, std::string_view key, std::optional<double> value) {
  // The key is written even without a value, so a reader finds the same keys in every object and
  // tests for null.
  json.Key(key);
  if (value) {
    json.Number(*value);
  } else {
    json.Null();
  }
}

// Writes keys into the object the caller has open and leaves it open, so RatingJson and others can
// add to the same object.
void SinkJson(JsonWriter& json, const PlateFinSink& sink) {
  json.Key("width").Number(sink.width * kMm);
  json.Key("length").Number(sink.length * kMm);
  json.Key("fin_height").Number(sink.fin_height * kMm);
  json.Key("base").Number(sink.base_thickness * kMm);
  json.Key("fin_thickness").Number(sink.fin_thickness * kMm);
  json.Key("fins").Integer(sink.fin_count);
  json.Key("material").String(sink.material.name);
  json.Key("finish").String(sink.finish.name);
  json.Key("emissivity").Number(sink.finish.emissivity);
}

void RatingJson(JsonWriter& json, const Rating& rating, bool radiation) {
  json.Key("rsa").Number(rating.rsa);
  json.Key("spreading").Number(rating.spreading);
  json.Key("convection").Number(rating.convection);
  // With radiation left out the figure is replaced by null, whatever the rating holds; RateTable
  // shows "off" in that case.
  OptionalNumber(json, "radiation", radiation ? std::optional(rating.radiation) : std::nullopt);
  json.Key("fin_efficiency").Number(rating.fin_efficiency);
  json.Key("h").Number(rating.h);
  json.Key("sink_rise").Number(rating.sink_rise);
  json.Key("power").Number(rating.power);
  json.Key("gap").Number(rating.gap * kMm);
  OptionalNumber(json, "pressure_drop", rating.pressure_drop);
  json.Key("volume").Number(rating.volume * kCm3);
  json.Key("mass").Number(rating.mass * kGrams);
  json.Key("correlation").String(rating.correlation);
  // The array is written even when it is empty.
  json.Key("warnings").BeginArray();
  for (const sizing::RangeNote& note : rating.warnings) json.String(note.text);
  json.EndArray();
  json.Key("in_range").Bool(rating.in_range());
}

void AirJson(JsonWriter& json, const Cooling& cooling) {
  OptionalNumber(json, "air_speed", ApproachSpeed(cooling));
  json.Key("orientation").String(OrientationName(OrientationOf(cooling)));
}

// -- the list of sinks -----------------------------------------------------

struct Column {
  std::string_view name;
  std::string_view unit;
};

using TextRows = std::vector<std::vector<std::string>>;

// The table's columns: Tj where Rjc is given, the pressure drop in forced air.
std::vector<Column> TableColumns(const Requirement& r) {
  std::vector<Column> columns = {{"#", ""},        {"W", "mm"},  {"L", "mm"}, {"H", "mm"},
                                 {"tb", "mm"},     {"N", ""},    {"t", "mm"}, {"b", "mm"},
                                 {"RΘsa", "°C/W"}, {"rise", "K"}};
  // This test and the next one must match those in CandidateRow, in the same order, or the cells
  // shift under the wrong headings.
  if (r.rjc.has_value()) columns.push_back({"Tj", "°C"});
  if (ApproachSpeed(r.cooling).has_value()) columns.push_back({"Δp", "Pa"});
  columns.insert(columns.end(), {{"volume", "cm³"}, {"mass", "g"}, {"in range", ""}});
  return columns;
}

// A candidate's row, numbered from 1, in the columns of TableColumns.
std::vector<std::string> CandidateRow(const Requirement& r, const Candidate& c, int number) {
  const PlateFinSink& s = c.sink;
  const Rating& rating = c.rating;
  std::vector<std::string> row = {std::to_string(number), Mm(s.width),
                                  Mm(s.length),           Mm(s.fin_height),
                                  Mm(s.base_thickness),   std::to_string(s.fin_count),
                                  Mm(s.fin_thickness),    Mm(rating.gap),
                                  Figure(rating.rsa),     Figure(rating.sink_rise)};
  // The dereference relies on the test: JunctionTemperature returns a value exactly when rjc is
  // set. With 25 °C ambient, 10 W, rjc 1, rcs 0.5 and rsa 4 it gives 25 + 10 × 5.5 = 80.
  if (r.rjc.has_value()) row.push_back(Figure(*JunctionTemperature(r, rating.rsa)));
  if (ApproachSpeed(r.cooling).has_value())
    row.push_back(rating.pressure_drop ? Figure(*rating.pressure_drop) : "-");
  row.insert(row.end(),
             {Figure(rating.volume * kCm3), Figure(rating.mass * kGrams), RangeText(rating)});
  return row;
}

// The rows with their columns lined up, each indented by two.
std::string AlignedLines(const TextRows& rows) {
  // Sized by the first row: there must be one, and no later row may have more cells.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  std::string out;
  for (const auto& row : rows) {
    // This blank and the one before each cell make the indent of two. Between columns, the cell's
    // extra padding blank and the next cell's leading one leave two.
    std::string line = " ";
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += ' ';
      line += Padded(row[i], widths[i] + 1);
    }
    while (line.back() == ' ') line.pop_back();
    // Trailing blanks are gone by here. That trimming needs something visible in each row; the
    // unit row, with its empty first and last cells, has its "mm".
    out += line + "\n";
  }
  return out;
}

// Which correlation gave each figure: the candidates' numbers beside each
// when there is more than one.
std::string CorrelationLines(const std::vector<Candidate>& candidates) {
  // Holds each correlation once, in the order the candidates first use it.
  std::vector<std::string_view> correlations;
  for (const Candidate& c : candidates)
    if (std::find(correlations.begin(), correlations.end(), c.rating.correlation) ==
        correlations.end())
      correlations.push_back(c.rating.correlation);
  std::string out;
  for (const std::string_view correlation : correlations) {
    std::string which;
    if (correlations.size() > 1) {
      // Collects the numbers of the candidates that share this correlation: the first and third
      // give "Correlation (#1, #3): ". The numbers count from 1, as the table's # column does.
      for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].rating.correlation == correlation)
          which += (which.empty() ? " (#" : ", #") + std::to_string(i + 1);
      which += ")";
    }
    out += Wrapped("Correlation" + which + ": ", correlation, 2);
  }
  return out;
}

// Where a sink leaves a correlation's range, by candidate.
std::string OutOfRangeLines(const std::vector<Candidate>& candidates) {
  std::string out;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    for (const sizing::RangeNote& note : candidates[i].rating.warnings) {
      // The heading goes out with the first note, so a list without notes returns an empty string.
      if (out.empty()) out += "Outside a correlation's range:\n";
      // Six columns hold "  #12" and a blank, so notes line up for numbers of one or two digits,
      // and wrapped lines hang at the same place.
      out += Wrapped(Padded("  #" + std::to_string(i + 1), 6), note.text, 6);
    }
  return out;
}

std::string CandidateTable(const SelectedSinks& selected) {
  const Requirement& r = selected.requirement;
  const std::vector<Candidate>& candidates = selected.selection.candidates;
  const std::vector<Column> columns = TableColumns(r);
  // Two heading rows, names and then units. They go through the same alignment as the figures, so
  // a wide heading widens its column.
  TextRows rows(2);
  for (const Column& c : columns) {
    rows[0].emplace_back(c.name);
    rows[1].emplace_back(c.unit);
  }
  int number = 0;
  // Incremented before use, so the first candidate is 1.
  for (const Candidate& c : candidates) rows.push_back(CandidateRow(r, c, ++number));
  return AlignedLines(rows) +
         "  W width, L length (along the fins), H fin height, tb base, N fins, t fin\n"
         "  thickness, b gap\n" +
         CorrelationLines(candidates) + OutOfRangeLines(candidates);
}

}  // namespace

std::string RateTable(const RatedSink& rated) {
  const PlateFinSink& s = rated.sink;
  const Rating& rating = rated.rating;
  const Conditions& conditions = rated.conditions;

  std::string out = "Rating of a plate-fin heat sink\n";
  LabelledRows given;
  given.Add("Base", Mm(s.width) + " mm wide, " + Mm(s.length) + " mm long, " +
                        Mm(s.base_thickness) + " mm thick");
  given.Add("Fins", std::to_string(s.fin_count) + (rated.best_fin_count ? " (best count)" : "") +
                        ", " + Mm(s.fin_height) + " mm high, " + Mm(s.fin_thickness) +
                        " mm thick, gaps " + Mm(rating.gap) + " mm");
  given.Add("Surface", SurfaceText(s));
  given.Add("Air", AirText(conditions.cooling, &rating) + ", ambient " +
                       Figure(conditions.ambient) + " °C");
  // When the heat was given as a sink rise, the power is a result and appears just in the second
  // block. Otherwise the power is shown here as part of what was given.
  if (const auto* rise = std::get_if<sizing::SinkRise>(&conditions.heat)) {
    given.Add("Heat", "the sink held " + Figure(rise->kelvin) + " K above ambient, " +
                          FootprintText(rated.footprint));
  } else {
    given.Add("Heat", Figure(rating.power) + " W, " + FootprintText(rated.footprint));
  }
  out += given.Text() + "\n";

  // A block of its own, so its value column is set by its own labels.
  LabelledRows results;
  results.Add("RΘsa", Figure(rating.rsa) + " °C/W");
  // The leading blanks are part of the label: they set the three parts off under RΘsa and count
  // towards the column width.
  results.Add("  spreading", Figure(rating.spreading) + " °C/W");
  results.Add("  convection", Figure(rating.convection) + " °C/W");
  results.Add("  radiation", conditions.radiation ? Figure(rating.radiation) + " °C/W" : "off");
  results.Add("Fin efficiency", Figure(rating.fin_efficiency));
  results.Add("h", Figure(rating.h) + " W/m² K");
  results.Add("Sink rise", Figure(rating.sink_rise) + " K");
  results.Add("Power", Figure(rating.power) + " W");
  if (rating.pressure_drop) results.Add("Pressure drop", Figure(*rating.pressure_drop) + " Pa");
  results.Add("Volume", Figure(rating.volume * kCm3) + " cm³");
  results.Add("Mass", Figure(rating.mass * kGrams) + " g");
  results.Add("Correlation", std::string(rating.correlation));
  results.Add("In range", RangeText(rating));
  // An empty label pads to blanks, which puts each note under the values.
  for (const sizing::RangeNote& note : rating.warnings) results.Add("", "- " + note.text);
  out += results.Text() + "\n";
  out += kEstimateNote;
  return out;
}

// Everything goes into one flat object, so the helpers' keys and those written here must not
// clash.
std::string RateJson(const RatedSink& rated) {
  JsonWriter json;
  json.BeginObject();
  SinkJson(json, rated.sink);
  json.Key("best_fin_count").Bool(rated.best_fin_count);
  json.Key("ambient").Number(rated.conditions.ambient);
  AirJson(json, rated.conditions.cooling);
  json.Key("source").String(rated.footprint.label);
  RatingJson(json, rated.rating, rated.conditions.radiation);
  json.EndObject();
  return json.text() + "\n";
}

std::string SelectTable(const SelectedSinks& selected) {
  const Requirement& r = selected.requirement;
  const sizing::Selection& selection = selected.selection;
  const std::string label(RequirementLabel(selected.source));

  // The margin is kept as a fraction: 0.1 is shown as 10 %.
  std::string out = "Plate-fin heat sinks for " + label + " max " + Figure(r.rsa_max) + " °C/W (" +
                    Figure(r.target()) + " °C/W with a " + Figure(r.margin * 100) + " % margin)\n";
  LabelledRows given;
  if (!selected.source.file.empty())
    given.Add("From", selected.source.file +
                          (selected.source.method
                               ? std::string(", method ") + MethodLetter(*selected.source.method)
                               : std::string()));
  given.Add("Heat", Figure(r.power) + " W, " + FootprintText(r.footprint));
  // Joins whichever device figures are known, for example "Tj 125 °C, RΘjc 1.2 °C/W". With none
  // known the row is left out.
  std::string device;
  for (const auto& [value, what] :
       {std::pair{r.tj, "Tj "}, std::pair{r.rjc, "RΘjc "}, std::pair{r.rcs, "RΘcs "}})
    if (value)
      device += (device.empty() ? "" : ", ") + std::string(what) + Figure(*value) +
                (what[0] == 'T' ? " °C" : " °C/W");
  if (!device.empty()) given.Add("Device", device);
  given.Add("Air", AirText(r.cooling, nullptr) + ", ambient " + Figure(r.ambient) + " °C");
  given.Add("Surface", std::string(r.material.label) + ", " + std::string(r.finish.label) +
                           " (emissivity " + Figure(r.finish.emissivity) + ")" +
                           (r.radiation ? "" : ", radiation left out"));
  // Builds text such as "at most 100 mm wide, 50 mm high"; "at most" goes before the first limit
  // that is set.
  std::string room;
  for (const auto& [limit, what] : {std::pair{r.max_width, "wide"}, std::pair{r.max_length, "long"},
                                    std::pair{r.max_height, "high"}})
    if (limit) room += (room.empty() ? "at most " : ", ") + Mm(*limit) + " mm " + what;
  given.Add("Room", room.empty() ? "any size of the grid" : room);
  out += given.Text() + "\n";

  // The candidates mean different things by outcome: sinks that meet the requirement when met is
  // true, else the nearest ones, and there may be none.
  const std::size_t shown = selection.candidates.size();
  const std::string rated = std::to_string(selection.evaluated) + " sizes rated";
  if (selection.met) {
    out += std::string("The ") + (shown == 1 ? "smallest sink" : "smallest sinks") +
           " that meet it (" + rated + "), by " +
           (selected.rank == sizing::Rank::kMass ? "mass" : "volume") + ":\n";
  } else {
    out += "No sink of the grid meets it (" + rated + ").";
    out += shown > 0 ? " The closest, lowest RΘsa first:\n" : "\n";
  }
  // Skipped for an empty list, which would leave headings over nothing.
  if (shown > 0) out += CandidateTable(selected);
  if (!selection.met && !selection.limits.empty()) {
    out += "What stops them:\n";
    for (const std::string& limit : selection.limits) out += "  - " + limit + "\n";
  }
  out += "\n";
  out += kEstimateNote;
  return out;
}

// What was asked goes into a nested "requirement" object, and the outcome beside it. The nesting
// keeps its material, finish and tj apart from the keys of the same name in each candidate.
std::string SelectJson(const SelectedSinks& selected) {
  const Requirement& r = selected.requirement;
  JsonWriter json;
  json.BeginObject();
  json.Key("requirement").BeginObject();
  json.Key("rsa_max").Number(r.rsa_max);
  json.Key("target").Number(r.target());
  json.Key("margin").Number(r.margin * 100);
  json.Key("power").Number(r.power);
  json.Key("ambient").Number(r.ambient);
  OptionalNumber(json, "tj", r.tj);
  OptionalNumber(json, "rjc", r.rjc);
  OptionalNumber(json, "rcs", r.rcs);
  // Limits are scaled to mm only where they are set; an unset one stays null rather than becoming
  // 0.
  for (const auto& [key, limit] :
       {std::pair{"max_width", r.max_width}, std::pair{"max_length", r.max_length},
        std::pair{"max_height", r.max_height}})
    OptionalNumber(json, key, limit ? std::optional(*limit * kMm) : std::nullopt);
  json.Key("rank").String(selected.rank == sizing::Rank::kMass ? "mass" : "volume");
  json.Key("material").String(r.material.name);
  json.Key("finish").String(r.finish.name);
  json.Key("emissivity").Number(r.finish.emissivity);
  json.Key("radiation").Bool(r.radiation);
  AirJson(json, r.cooling);
  json.Key("source").String(r.footprint.label);
  // The key is written first and its value in either branch, so each branch must write exactly one
  // value.
  json.Key("from_file");
  if (selected.source.file.empty()) {
    json.Null();
  } else {
    json.String(selected.source.file);
  }
  json.Key("method");
  if (selected.source.method) {
    json.String(std::string(1, MethodLetter(*selected.source.method)));
  } else {
    json.Null();
  }
  json.EndObject();

  json.Key("met").Bool(selected.selection.met);
  // Written whether or not the requirement is met, unlike the table, which lists limits only for a
  // failed search.
  json.Key("limits").BeginArray();
  for (const std::string& limit : selected.selection.limits) json.String(limit);
  json.EndArray();
  json.Key("evaluated").Integer(selected.selection.evaluated);
  json.Key("candidates").BeginArray();
  // Keeps the selection's order. No number is written, so the table's #1 is the first element
  // here.
  for (const Candidate& c : selected.selection.candidates) {
    json.BeginObject();
    SinkJson(json, c.sink);
    RatingJson(json, c.rating, r.radiation);
    // Worked out from this candidate's own rsa, and null while rjc is unknown.
    OptionalNumber(json, "tj", JunctionTemperature(r, c.rating.rsa));
    json.Key("meets").Bool(c.meets);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.text() + "\n";
}

}  // namespace heatsink::selector
