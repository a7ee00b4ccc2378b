/*
 * Turns the numbers of requirements and candidates into the short UTF-8 texts that selector shows,
 * and draws the page top and the key labels. RequirementLine builds on the others: Figure formats
 * its numbers, CoolingText words the cooling and WrappedWords cuts the result to one row. Only
 * PageHeading and PrintKey touch the console; the rest depend on their arguments alone.
 */
#include "selector/candidate_figures.h"

#include <cstdio>
#include <variant>

#include "console/cp437_text.h"

namespace heatsink::selector {

void PageHeading(Console& console, std::string_view title) {
  console.SetColor(color::kBlack);
  console.ClearScreen();
  console.SetColor(color::kHighlight);
  console.CenterText(Cp437(title), 1);
  console.SetColor(color::kText);
  // The rule stays where every page has it, so a change of page need not
  // draw it again.
  console.MoveCursor(2, 1);
  console.Print(Cp437Repeated("─", Screen::kCols));
  console.MoveCursor(3, 1);
}

void PrintKey(Console& console, char key, std::string_view label) {
  console.Print({{"[", color::kText},
                 {std::string_view(&key, 1), color::kHighlight},
                 {"]", color::kText},
                 {label, color::kText}});
}

std::string Figure(double value) {
  // Trailing zeros are dropped, and a value that rounds to 1000 or more gets an exponent: 1234
  // gives "1.23e+03".
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// A missing rcs counts as 0. With ambient 40, power 50, rjc 0.5, rcs 0.1 and rsa 1, Tj is 40 + 50
// * 1.6 = 120.
std::optional<double> JunctionOf(const sizing::Requirement& r, double rsa) {
  if (!r.rjc) return std::nullopt;
  return r.ambient + r.power * (*r.rjc + r.rcs.value_or(0) + rsa);
}

// Negative when rsa exceeds the maximum: for rsa_max 2, an rsa of 1.5 gives 25 and 2.5 gives -25.
// rsa_max must not be 0.
double MarginPercent(const sizing::Requirement& r, double rsa) {
  return 100 * (r.rsa_max - rsa) / r.rsa_max;
}

std::string Flags(const sizing::Candidate& c) {
  std::string flags;
  if (!c.rating.in_range()) flags += 'R';
  if (c.rating.spreading > kLargeSpreading * c.rating.rsa) flags += 'S';
  if (c.rating.fin_efficiency < kLowFinEfficiency) flags += 'E';
  return flags;
}

namespace {

// Columns a UTF-8 text takes: one for each character.
int Columns(std::string_view utf8) {
  int columns = 0;
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the two bytes of "Θ"
  // count once.
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  return columns;
}

}  // namespace

std::vector<std::string> WrappedWords(std::string_view utf8, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t blank = utf8.find(' ', at);
    const std::string_view word =
        utf8.substr(at, blank == std::string_view::npos ? blank : blank - at);
    at = blank == std::string_view::npos ? utf8.size() : blank + 1;
    // The 1 is the joining blank. At width 10 "still air," just fits and "fins" starts a new line;
    // a word wider than width gets a line of its own, uncut.
    if (!line.empty() && Columns(line) + 1 + Columns(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string CoolingText(const sizing::Cooling& cooling) {
  if (const auto* forced = std::get_if<sizing::ForcedAir>(&cooling))
    return Figure(forced->approach_speed) + " m/s forced air";
  return std::get<sizing::StillAir>(cooling).orientation == sizing::Orientation::kBaseHorizontalUp
             ? "still air, fins up"
             : "still air, fins vertical";
}

std::string RequirementLine(const sizing::Requirement& r, std::string_view label) {
  std::string line = std::string(label) + " ≤ " + Figure(r.target()) + " °C/W (" +
                     Figure(r.rsa_max) + " - " + Figure(r.margin * 100) + " %), " +
                     Figure(r.power) + " W, Ta " + Figure(r.ambient) + " °C, " +
                     CoolingText(r.cooling) + ", " + r.footprint.label;
  // One row, never wrapped onto the next.
  const std::vector<std::string> rows = WrappedWords(line, kLineColumns);
  // Words past the first row are dropped, so a long footprint label at the end goes first.
  return rows.empty() ? line : rows.front();
}

}  // namespace heatsink::selector
