// How the full screen shows a candidate's figures: millimetres, resistances,
// the resulting Tj, the margin left and the flags of the list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "sizing/materials.h"
#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

// Metres as millimetres: "100", "1.5", "6.91".
inline std::string Mm(double metres) { return sizing::FormatMillimetres(metres); }
// Three significant figures: "1.05", "0.273", "131".
std::string Figure(double value);
// Tj = Ta + Pd (RΘjc + RΘcs + RΘsa) when RΘjc is known.
std::optional<double> JunctionOf(const sizing::Requirement& r, double rsa);
// What is left of RΘsa max, in per cent of it.
double MarginPercent(const sizing::Requirement& r, double rsa);
// "R" outside a correlation's range, "S" spreading over 30 % of RΘsa, "E"
// fin efficiency below 70 %.
std::string Flags(const sizing::Candidate& c);
inline constexpr double kLargeSpreading = 0.30;
inline constexpr double kLowFinEfficiency = 0.70;
inline constexpr int kLineColumns = 79;
// One line (UTF-8, at most 79 columns) of what the list was found for.
std::string RequirementLine(const sizing::Requirement& r, std::string_view label);
// Text in lines of at most width columns, broken between words.
std::vector<std::string> WrappedWords(std::string_view utf8, int width);
// The top of every black page of selector: cleared, the title centred on
// row 1 in the highlight colours, a rule on row 2, then text colours at
// (3, 1).
void PageHeading(Console& console, std::string_view title);
// One offered key of a screen's key row: "[", the key highlighted, "]",
// the label ("ist  " for [L]); printed one after another, side by side.
void PrintKey(Console& console, char key, std::string_view label);
// "still air, fins vertical", "2 m/s forced".
std::string CoolingText(const sizing::Cooling& cooling);

}  // namespace heatsink::selector
