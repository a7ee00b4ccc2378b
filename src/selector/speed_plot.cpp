#include "selector/speed_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/cp437_text.h"

namespace heatsink::selector {
namespace {

// The fewest rows between two RΘsa figures, and columns between two speeds.
constexpr int kRowsPerTick = 2;
constexpr int kColsPerTick = 6;
// Room above and below the figures, as a share of their range.
constexpr double kRoom = 0.05;
// A region this wide takes its notes to the right of the plot, not above it.
constexpr int kWideFrom = 60;
constexpr int kNotesGap = 2;
constexpr int kLeastLabelCols = 3;  // "m/s" under the figures of RΘsa
constexpr double kTiny = 1e-9;      // against a step's multiples landing a hair off

// Three figures at most, no trailing zeros: "1.37", "0.8", "12".
std::string Compact(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", std::max(0, 2 - magnitude), value);
  std::string shown = text;
  if (shown.find('.') != std::string::npos) {
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
  }
  return shown;
}

int Columns(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Figures every step, from the first multiple of it in the range on.
struct Ticks {
  double first = 0;
  double step = 1;
  int count = 0;
  double At(int i) const {
    const double value = first + i * step;
    return std::fabs(value) < step * kTiny ? 0 : value;  // no "-0" from a sum
  }
};

// The smallest step of 1, 2 or 5 times a power of ten that is at least
// least, with the figures it puts between low and high.
Ticks ChooseTicks(double low, double high, double least) {
  if (!(least > 0) || !std::isfinite(least)) least = high > low ? high - low : 1;
  const double magnitude = std::pow(10, std::floor(std::log10(least)));
  Ticks ticks;
  ticks.step = 10 * magnitude;
  for (const double times : {1.0, 2.0, 5.0}) {
    if (times * magnitude >= least * (1 - kTiny)) {
      ticks.step = times * magnitude;
      break;
    }
  }
  ticks.first = std::ceil(low / ticks.step - kTiny) * ticks.step;
  ticks.count =
      std::max(0, static_cast<int>(std::floor((high - ticks.first) / ticks.step + kTiny)) + 1);
  return ticks;
}

// What the plot says of the requirement, and in which colour.
struct Note {
  std::string text;
  ColorSetting color;
  std::string brief = {};  // for a plot too narrow for the text
};

std::optional<Note> MeetsNote(std::span<const SpeedPoint> points, double requirement) {
  if (points.empty()) return std::nullopt;
  const std::optional<double> meets = SpeedThatMeets(points, requirement);
  if (!meets) {
    double fastest = 0;
    for (const SpeedPoint& point : points) fastest = std::max(fastest, point.speed);
    return Note{"does not meet it up to " + Compact(fastest) + " m/s", color::kPlotRequirement,
                "not met"};
  }
  if (*meets <= 0) return Note{"meets it in still air", color::kPlotMeets, "met still"};
  // Rounded up: the speed shown is enough.
  const std::string shown = Compact(std::ceil(*meets * 10 - kTiny) / 10);
  return Note{"meets it from " + shown + " m/s", color::kPlotMeets, "met " + shown + " m/s"};
}

class Plot {
 public:
  Plot(RegionCanvas& canvas, std::span<const SpeedPoint> points, double requirement)
      : canvas_(canvas), requirement_(requirement) {
    for (const SpeedPoint& point : points)
      if (std::isfinite(point.speed) && std::isfinite(point.rsa)) points_.push_back(point);
  }

  void Draw() {
    const std::optional<Note> note = MeetsNote(points_, requirement_);
    const std::vector<Note> notes = SideNotes(note);
    int notes_cols = 0;
    for (const Note& line : notes) notes_cols = std::max(notes_cols, Columns(line.text));
    wide_ = canvas_.cols() >= kWideFrom;
    right_ = wide_ ? canvas_.cols() - notes_cols - kNotesGap : canvas_.cols();
    first_row_ = wide_ ? 0 : 1;
    plot_rows_ = canvas_.rows() - first_row_ - 2;
    if (wide_) {
      for (std::size_t i = 0; i < notes.size(); ++i)
        canvas_.Text(static_cast<int>(i), right_ + kNotesGap, notes[i].text, notes[i].color);
    } else {
      Header(note);
    }
    if (plot_rows_ < 2) return;
    ScaleRsa();
    ScaleSpeed();
    if (plot_cols_ < 2) return;
    Axes();
    RequirementLine();
    Curve();
    Marks();
  }

 private:
  std::vector<Note> SideNotes(const std::optional<Note>& note) const {
    std::vector<Note> notes = {{"RΘsa in °C/W", color::kPlotAxis}};
    if (std::isfinite(requirement_))
      notes.push_back({"── at most " + Compact(requirement_) + " °C/W", color::kPlotRequirement});
    if (note) notes.push_back(*note);
    if (!points_.empty()) notes.push_back({"○ still air, • forced air", color::kPlotAxis});
    return notes;
  }

  // A narrow region: the unit, and the note at the right if both fit.
  void Header(const std::optional<Note>& note) {
    const std::string unit = "°C/W";
    std::string text;
    if (note) text = Columns(note->text) <= canvas_.cols() ? note->text : note->brief;
    if (Columns(text) > canvas_.cols()) text.clear();
    const int from = canvas_.cols() - Columns(text);
    if (from >= Columns(unit) + kNotesGap) canvas_.Text(0, 0, unit, color::kPlotAxis);
    if (note) canvas_.Text(0, from, text, note->color);
  }

  void ScaleRsa() {
    low_ = high_ = requirement_;
    if (!std::isfinite(requirement_)) low_ = high_ = points_.empty() ? 1 : points_.front().rsa;
    for (const SpeedPoint& point : points_) {
      low_ = std::min(low_, point.rsa);
      high_ = std::max(high_, point.rsa);
    }
    const double span = high_ - low_;
    if (span <= 0) {
      const double around = std::max(0.2 * std::fabs(high_), 0.1);
      low_ -= around / 2;
      high_ += around / 2;
    } else {
      // Room, though never below zero for figures that are not.
      low_ = low_ >= 0 ? std::max(0.0, low_ - kRoom * span) : low_ - kRoom * span;
      high_ += kRoom * span;
    }
    rsa_ = ChooseTicks(low_, high_, (high_ - low_) * kRowsPerTick / (plot_rows_ - 1));
    label_cols_ = kLeastLabelCols;
    for (int i = 0; i < rsa_.count; ++i)
      label_cols_ = std::max(label_cols_, Columns(Compact(rsa_.At(i))));
    if (std::isfinite(requirement_))
      label_cols_ = std::max(label_cols_, Columns(Compact(requirement_)));
  }

  void ScaleSpeed() {
    plot_cols_ = right_ - label_cols_ - 1;
    fastest_ = 0;
    for (const SpeedPoint& point : points_) fastest_ = std::max(fastest_, point.speed);
    if (fastest_ <= 0) fastest_ = 1;
    speed_ = ChooseTicks(0, fastest_, fastest_ * kColsPerTick / std::max(plot_cols_ - 1, 1));
  }

  int RowOf(double rsa) const {
    return first_row_ + Round((high_ - rsa) / (high_ - low_) * (plot_rows_ - 1));
  }
  int ColOf(double speed) const {
    return label_cols_ + 1 + Round(speed / fastest_ * (plot_cols_ - 1));
  }
  const ColorSetting& ColorOf(double rsa) const {
    return rsa <= requirement_ ? color::kPlotMeets : color::kPlotCurve;
  }
  void Label(int row, const std::string& text, const ColorSetting& color) {
    canvas_.Text(row, 0, Repeated(" ", label_cols_ - Columns(text)) + text, color);
  }

  void Axes() {
    const ColorSetting& axis = color::kPlotAxis;
    const int axis_row = canvas_.rows() - 2;
    for (int row = first_row_; row < first_row_ + plot_rows_; ++row)
      canvas_.Text(row, label_cols_, "│", axis);
    for (int i = 0; i < rsa_.count; ++i) {
      const int row = RowOf(rsa_.At(i));
      canvas_.Text(row, label_cols_, "┤", axis);
      Label(row, Compact(rsa_.At(i)), axis);
    }
    canvas_.Text(axis_row, label_cols_, "└" + Repeated("─", plot_cols_), axis);
    canvas_.Text(axis_row + 1, 0, "m/s", axis);
    for (int i = 0; i < speed_.count; ++i) {
      const int col = ColOf(speed_.At(i));
      canvas_.Text(axis_row, col, "┬", axis);
      const std::string figure = Compact(speed_.At(i));
      const int from = std::min(col - (Columns(figure) - 1) / 2, right_ - Columns(figure));
      canvas_.Text(axis_row + 1, std::max(from, label_cols_ + 1), figure, axis);
    }
  }

  void RequirementLine() {
    if (!std::isfinite(requirement_)) return;
    const ColorSetting& line = color::kPlotRequirement;
    const int row = RowOf(requirement_);
    Label(row, Compact(requirement_), line);
    canvas_.Text(row, label_cols_, "┼" + Repeated("─", plot_cols_), line);
  }

  // Dots between the points, on the straight line from one to the next.
  void Curve() {
    for (std::size_t i = 1; i < points_.size(); ++i) {
      const SpeedPoint& a = points_[i - 1];
      const SpeedPoint& b = points_[i];
      for (int col = ColOf(a.speed) + 1; col < ColOf(b.speed); ++col) {
        const double speed =
            static_cast<double>(col - label_cols_ - 1) / (plot_cols_ - 1) * fastest_;
        const double rsa = a.rsa + (speed - a.speed) / (b.speed - a.speed) * (b.rsa - a.rsa);
        canvas_.Text(RowOf(rsa), col, "·", ColorOf(rsa));
      }
    }
  }

  void Marks() {
    for (const SpeedPoint& point : points_)
      if (point.speed > 0)
        canvas_.Text(RowOf(point.rsa), ColOf(point.speed), "•", ColorOf(point.rsa));
    // Still air last, so that it stays in sight.
    const auto still = std::find_if(points_.begin(), points_.end(),
                                    [](const SpeedPoint& point) { return point.speed <= 0; });
    if (still == points_.end()) return;
    const int row = RowOf(still->rsa);
    const int col = ColOf(still->speed);
    canvas_.Text(row, col, "○", ColorOf(still->rsa));
    // A narrow plot has no key: the mark is named beside it, where there is room.
    if (wide_) return;
    const std::array<std::array<int, 3>, 3> places = {
        {{row, col + 2, col + 1}, {row - 1, col, col}, {row + 1, col, col}}};
    for (const auto& [at_row, at_col, free_from] : places) {
      if (Free(at_row, free_from, at_col + 6)) {
        canvas_.Text(at_row, at_col, "still", ColorOf(still->rsa));
        return;
      }
    }
  }

  // Blank plot cells from one column up to another.
  bool Free(int row, int from, int to) const {
    if (row < first_row_ || row >= first_row_ + plot_rows_ || to > right_) return false;
    for (int col = from; col < to; ++col)
      if (canvas_.Code(row, col) != ' ') return false;
    return true;
  }

  RegionCanvas& canvas_;
  std::vector<SpeedPoint> points_;
  double requirement_;
  bool wide_ = false;  // the notes to the right of the plot, not above it
  int right_ = 0;      // the column after the plot
  int first_row_ = 0;
  int plot_rows_ = 0;
  int plot_cols_ = 0;  // right of the RΘsa axis
  int label_cols_ = kLeastLabelCols;
  double low_ = 0;  // of the RΘsa axis, at its bottom row
  double high_ = 1;
  Ticks rsa_;
  double fastest_ = 1;  // m/s at the right-hand end
  Ticks speed_;
};

}  // namespace

std::optional<double> SpeedThatMeets(std::span<const SpeedPoint> points, double requirement) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!(points[i].rsa <= requirement)) continue;
    if (i == 0) return points[0].speed;
    const SpeedPoint& short_of = points[i - 1];
    const SpeedPoint& meets = points[i];
    if (!(short_of.rsa > requirement)) return meets.speed;  // a figure missing before it
    return short_of.speed + (short_of.rsa - requirement) / (short_of.rsa - meets.rsa) *
                                (meets.speed - short_of.speed);
  }
  return std::nullopt;
}

void DrawSpeedPlot(Console& console, std::span<const SpeedPoint> points, double requirement,
                   CellRegion region) {
  RegionCanvas canvas(region, color::kPlotAxis);
  Plot(canvas, points, requirement).Draw();
  canvas.Show(console);
}

}  // namespace heatsink::selector
