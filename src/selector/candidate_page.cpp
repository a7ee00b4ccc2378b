// One candidate: its sizes and figures, its profile to scale, RΘsa against
// the air speed with the requirement as a line, and a save of it.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_file_actions.h"
#include "calc/saved_calc_file.h"
#include "console/cp437_text.h"
#include "console/line_entry.h"
#include "console/text_rows.h"
#include "flow/menu_rows.h"
#include "selector/candidate_figures.h"
#include "selector/candidate_record.h"
#include "selector/profile_drawing.h"
#include "selector/selector_screens.h"
#include "selector/speed_plot.h"
#include "sizing/rating.h"

namespace heatsink::selector {
namespace {

constexpr CellRegion kProfileRegion{4, 1, 10, 38};
constexpr int kFiguresColumn = 41;
constexpr int kCorrelationRow = 13;
constexpr std::size_t kCorrelationRows = 3;
// Rows 16 to 22: the correlation note may reach row 15 and the keys stand on 23, so the plot can
// grow neither way without moving one of them.
constexpr CellRegion kPlotRegion{16, 1, 7, 80};
constexpr int kKeysRow = 23;
constexpr double kPlotSpeeds[] = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5};
constexpr std::string_view kSavePrompt = "Enter a filename to SAVE this candidate (8 letters max.)";

// Rates the same sink again at each plot speed, changing only the cooling: ambient, power,
// radiation setting, footprint and orientation stay those of the requirement.
std::vector<SpeedPoint> SpeedCurve(const sizing::Requirement& r, const sizing::PlateFinSink& sink) {
  const sizing::Orientation orientation = std::holds_alternative<sizing::StillAir>(r.cooling)
                                              ? std::get<sizing::StillAir>(r.cooling).orientation
                                              : std::get<sizing::ForcedAir>(r.cooling).orientation;
  std::vector<SpeedPoint> points;
  for (const double speed : kPlotSpeeds) {
    sizing::Conditions c{r.ambient, sizing::Power{r.power}, sizing::StillAir{orientation},
                         r.radiation};
    // Still air is set above as the default, so a speed of 0 never reaches ForcedAir.
    if (speed > 0) c.cooling = sizing::ForcedAir{speed, orientation};
    const sizing::Outcome<sizing::Rating> rated = sizing::RatePlateFin(sink, c, r.footprint);
    // A speed that cannot be rated is left out, so the curve may hold fewer than eleven points, or
    // none. Each point carries its own speed, so a gap does not shift the others.
    if (rated) points.push_back({speed, rated.value().rsa});
  }
  return points;
}

void Figures(Console& console, const sizing::Requirement& r, const sizing::Candidate& c,
             std::string_view label) {
  const sizing::Rating& g = c.rating;
  const sizing::PlateFinSink& s = c.sink;
  // Area in square metres: two sides and the tip of each fin, then the base between the fins; fin
  // ends and the base's edges are not counted. Ten fins 30 mm high, 1 mm thick and 100 mm long,
  // with 5 mm gaps, give 10 * 0.061 * 0.1 + 9 * 0.005 * 0.1 = 0.0655 m², or 655 cm².
  const double area = s.fin_count * (2 * s.fin_height + s.fin_thickness) * s.length +
                      (s.fin_count - 1) * g.gap * s.length;
  const std::optional<double> tj = JunctionOf(r, g.rsa);
  // These nine lines take rows 4 to 12. A tenth would land on row 13, where the correlation note
  // is printed after them.
  std::vector<std::string> lines = {
      std::string(label) + "  " + Figure(g.rsa) + " °C/W, at most " + Figure(r.target()),
      "  spreading    " + Figure(g.spreading) + " °C/W",
      "  convection   " + Figure(g.convection) + " °C/W",
      "  radiation    " + (g.radiation > 0 ? Figure(g.radiation) + " °C/W" : "off"),
      "Fin efficiency " + Figure(g.fin_efficiency) + ", h " + Figure(g.h) + " W/m² K",
      "Ts " + Figure(r.ambient + g.sink_rise) + " °C" +
          (tj ? ", Tj " + Figure(*tj) + " °C" : std::string()),
      g.pressure_drop ? "Pressure drop " + Figure(*g.pressure_drop) + " Pa"
                      : std::string("Pressure drop: none (still air)"),
      "Area " + Figure(area * 1e4) + " cm², mass " + Figure(g.mass * 1e3) + " g",
      // Code page 437 has no superscript three.
      "Volume " + Figure(g.volume * 1e6) + " cm3",
  };
  console.SetColor(color::kText);
  int row = kProfileRegion.top;
  for (const std::string& line : lines) {
    console.MoveCursor(row++, kFiguresColumn);
    // Converted before it is cut, because code page 437 has one byte a cell while UTF-8 has
    // several for signs such as ° and ², and a cut could split one. The width leaves the screen's
    // last column free.
    console.Print(Cp437(line).substr(0, Screen::kCols - kFiguresColumn));
  }
  // The models behind the figures, and whether the sink is inside their
  // ranges: never cut short, so it has three rows.
  std::string models = "Correlation: " + std::string(g.correlation) + ". ";
  if (g.in_range()) {
    models += "Inside its ranges.";
  } else {
    models += "Outside a range:";
    for (const sizing::RangeNote& note : g.warnings) models += " " + note.text + ";";
    // Each note ends in a semicolon and the last one becomes the full stop: notes A and B give
    // "Outside a range: A; B."
    models.back() = '.';
  }
  const std::vector<std::string> named = WrappedWords(models, Screen::kCols - 1);
  for (std::size_t i = 0; i < named.size() && i < kCorrelationRows; ++i) {
    console.MoveCursor(kCorrelationRow + static_cast<int>(i), 1);
    console.Print(Cp437(named[i]));
  }
}

// Asks for a name on row 23 and writes the candidate's record there.
void SaveCandidate(SelectorSession& session, int index) {
  Console& console = session.console;
  // No check is needed here: CandidatePage has made sure of the requirement, the selection and the
  // index before it reads a key.
  const sizing::Candidate& c = session.selection->candidates[static_cast<std::size_t>(index)];
  BlankRow(console, kKeysRow);
  ClearFileNotice(console);
  console.MoveCursor(kKeysRow, 1);
  const std::string typed = LineEntry(console, Cp437(kSavePrompt));
  const std::string path = CandidateFileName(typed);
  // The path is UTF-8 for the file store and is turned into code page 437 only for the notice.
  const FileStatus written = session.files.Save(path, CandidateRecord(*session.requirement, c));
  const std::string notice =
      written ? "SAVED: " + Cp437(path) : "FILE NOT SAVED: " + std::string(written.message());
  ShowFileNotice(console, notice);
}

std::optional<SelectorNext> SaveAndStay(SelectorSession& session, int index) {
  SaveCandidate(session, index);
  return std::nullopt;
}

std::optional<SelectorNext> BackToItsListPage(SelectorSession&, int index) {
  // Whole-number division finds the list page, counted from 0: with 10 to a page, index 23 would
  // go back to page 2.
  return GoTo(SelectorScreen::kList, ListPage{index / kListPageSize});
}

std::optional<SelectorNext> BackToCalculator(SelectorSession&, int) {
  return GoTo(SelectorScreen::kBackToCalculator);
}

std::optional<SelectorNext> ExitSelector(SelectorSession&, int) {
  return GoTo(SelectorScreen::kExit, ExitStatus{0});
}

struct PageKeyRow {
  char key;
  std::string_view label;  // after "]"
  // The next screen, or none to stay on this candidate's page.
  std::optional<SelectorNext> (*choose)(SelectorSession&, int index);
};

// The key row under the plot, printed and read from these rows.
constexpr PageKeyRow kPageKeys[] = {
    {'S', "ave this candidate  ", SaveAndStay},
    {'L', "ist  ", BackToItsListPage},
    {'H', "eatsink  ", BackToCalculator},
    {'X', " exit", ExitSelector},
};

void PageKeys(Console& console) {
  // Blanked first, since after a save the row has been used for the prompt and the typed name.
  BlankRow(console, kKeysRow);
  console.MoveCursor(kKeysRow, 1);
  for (const PageKeyRow& row : kPageKeys) PrintKey(console, row.key, row.label);
}

void DrawPage(SelectorSession& session, int index) {
  Console& console = session.console;
  const sizing::Requirement& r = *session.requirement;
  const sizing::Candidate& c = session.selection->candidates[static_cast<std::size_t>(index)];
  const sizing::PlateFinSink& s = c.sink;
  PageHeading(console, " CANDIDATE " + std::to_string(index + 1) + " OF " +
                           std::to_string(session.selection->candidates.size()) + " ");
  const std::string sizes = Mm(s.width) + " x " + Mm(s.length) + " x " + Mm(s.fin_height) +
                            " mm, base " + Mm(s.base_thickness) + ", " +
                            std::to_string(s.fin_count) + " fins x " + Mm(s.fin_thickness) +
                            ", gaps " + Mm(c.rating.gap) + ", " + std::string(s.material.name) +
                            ", " + std::string(s.finish.label);
  // There is no MoveCursor here: the line goes where PageHeading leaves the cursor, so nothing
  // that moves it may come in between.
  console.Print(Cp437(sizes).substr(0, Screen::kCols - 1));
  DrawProfile(console, s, kProfileRegion);
  // Only the label changes with clip_on; the figure is the rated rsa either way.
  Figures(console, r, c, session.fields.clip_on ? "RΘca" : "RΘsa");
  const std::vector<SpeedPoint> curve = SpeedCurve(r, s);
  DrawSpeedPlot(console, curve, r.target(), kPlotRegion);
  PageKeys(console);
}

}  // namespace

SelectorNext CandidatePage(SelectorSession& session, CandidateIndex candidate) {
  const int index = candidate.value;
  // Goes to the first list page when there is nothing to show, for example index 3 in a selection
  // of three. DrawPage and SaveCandidate dereference the requirement and the selection unchecked,
  // so this must come first.
  if (!session.requirement || !session.selection || index < 0 ||
      index >= static_cast<int>(session.selection->candidates.size()))
    return GoTo(SelectorScreen::kList, ListPage{0});
  session.errors.SetErrorTrap();
  DrawPage(session, index);
  Console& console = session.console;
  for (;;) {
    std::optional<SelectorNext> next = ReadMenuChoice(console, kPageKeys).choose(session, index);
    if (next) return *std::move(next);
    PageKeys(console);  // a save's prompt took the key row: back under its notice
  }
}

}  // namespace heatsink::selector
