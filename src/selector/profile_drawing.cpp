#include "selector/profile_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437_text.h"

namespace heatsink::selector {
namespace {

constexpr double kMmPerMetre = 1000;
// The break between the first and the last fins: wide enough to read as one.
constexpr int kBreakCols = 3;
constexpr int kMostFinsEachSide = 3;
// A rough layout that overflows by a column is shrunk by this much a try.
constexpr double kShrink = 0.95;
constexpr int kShrinkTries = 40;

// Millimetres as the page shows them: tenths below 100, hundredths below 1,
// no trailing zeros ("100", "6.9", "0.75").
std::string MmText(double mm) {
  const int decimals = mm >= 100 ? 0 : mm >= 1 ? 1 : 2;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, mm);
  std::string shown = text;
  if (shown.find('.') != std::string::npos) {
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
  }
  return shown;
}

int Columns(const std::string& ascii) { return static_cast<int>(ascii.size()); }

// The sink in millimetres, the unit of the drawing.
struct Shape {
  double width;
  double fin_height;
  double base;
  double fin;
  int fins;
  double pitch;  // from one fin's left face to the next one's
  double gap;
  double FinLeft(int i) const { return fins == 1 ? (width - fin) / 2 : i * pitch; }
};

// Half columns of one fin, from its left face up to its right.
struct Span {
  int from;
  int to;
};

// The first count fins at k half columns a millimetre, all as thick. A fin
// thinner than a half column still takes one, so that it shows.
std::vector<Span> FinSpans(const Shape& shape, double k, int count) {
  const int thick = std::max(1, static_cast<int>(std::lround(shape.fin * k)));
  std::vector<Span> spans;
  for (int i = 0; i < count; ++i) {
    const int from = static_cast<int>(std::lround(shape.FinLeft(i) * k));
    spans.push_back({from, from + thick});
  }
  // The last fin stays flush with the base's right edge.
  if (count == shape.fins && count > 1) {
    const int edge = static_cast<int>(std::lround(shape.width * k));
    spans.back() = {edge - thick, edge};
  }
  return spans;
}

bool ApartFromEachOther(const std::vector<Span>& spans) {
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].from - spans[i - 1].to < 1) return false;
  return true;
}

struct Layout {
  double scale = 0;         // columns a millimetre; rows a millimetre are half of it
  int each_side = 0;        // fins either side of a break; 0 without one
  std::vector<Span> spans;  // of the fins left of any break
  int part_cols = 0;        // of the drawing left of any break, or of all of it
  int cols = 0;
  int base_halves = 0;  // half rows of the base
  int top_halves = 0;   // half rows up to the fins' tips
  int rows = 0;
  int base_rows() const { return (base_halves + 1) / 2; }
  int fin_rows() const { return rows - base_rows(); }
};

// The fins' tips end on a row's edge, where no glyph has to guess at a
// quarter of a cell; the base's top may end halfway up a row.
void SetHeights(const Shape& shape, Layout& layout) {
  layout.rows = std::max(
      1, static_cast<int>(std::lround((shape.base + shape.fin_height) * layout.scale / 2)));
  layout.top_halves = 2 * layout.rows;
  layout.base_halves = std::clamp(static_cast<int>(std::lround(shape.base * layout.scale)), 1,
                                  layout.top_halves - 1);
}

// The largest drawing that fits: every fin with its gap if they show apart,
// else the first and last few at the scale that fits them.
std::optional<Layout> Fit(const Shape& shape, int avail_cols, int avail_rows) {
  if (avail_cols < 1 || avail_rows < 1) return std::nullopt;
  const double by_rows = 2.0 * avail_rows / (shape.base + shape.fin_height);
  Layout whole;
  whole.scale = std::min(avail_cols / shape.width, by_rows);
  whole.spans = FinSpans(shape, 2 * whole.scale, shape.fins);
  const int half_cols = static_cast<int>(std::lround(shape.width * 2 * whole.scale));
  whole.part_cols = whole.cols = std::max(1, (half_cols + 1) / 2);
  SetHeights(shape, whole);
  const bool breakable = shape.fins >= 3 && shape.gap > 0 && avail_cols > kBreakCols + 1;
  if (ApartFromEachOther(whole.spans) || !breakable) return whole;

  for (int each_side = std::min(kMostFinsEachSide, (shape.fins - 1) / 2); each_side >= 1;
       --each_side) {
    // Up to the middle of the gap after the last fin shown.
    const double side = each_side * shape.pitch - shape.gap / 2;
    Layout part;
    part.each_side = each_side;
    part.scale = std::min(by_rows, (avail_cols - kBreakCols) / (2 * side));
    for (int tries = 0; tries < kShrinkTries; ++tries) {
      part.spans = FinSpans(shape, 2 * part.scale, each_side);
      const int half_gap = std::max(1, static_cast<int>(std::lround(shape.gap * part.scale)));
      part.part_cols = (part.spans.back().to + half_gap + 1) / 2;
      part.cols = 2 * part.part_cols + kBreakCols;
      if (part.cols <= avail_cols) break;
      part.scale *= kShrink;
    }
    if (ApartFromEachOther(part.spans) || each_side == 1) {
      SetHeights(shape, part);
      return part;
    }
  }
  return whole;
}

// The sink's metal in half cells, half rows counted from the bottom.
class HalfCells {
 public:
  HalfCells(int rows, int cols)
      : rows_(2 * rows), cols_(2 * cols), filled_(static_cast<std::size_t>(rows_ * cols_)) {}
  void Fill(int col_from, int col_to, int row_from, int row_to) {
    for (int r = std::max(row_from, 0); r < std::min(row_to, rows_); ++r)
      for (int c = std::max(col_from, 0); c < std::min(col_to, cols_); ++c)
        filled_[static_cast<std::size_t>(r * cols_ + c)] = true;
  }
  bool At(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < cols_ &&
           filled_[static_cast<std::size_t>(row * cols_ + col)];
  }

 private:
  int rows_;
  int cols_;
  std::vector<bool> filled_;
};

HalfCells Metal(const Layout& layout) {
  HalfCells metal(layout.rows, layout.cols);
  const int part = 2 * layout.part_cols;
  metal.Fill(0, part, 0, layout.base_halves);
  for (const Span& span : layout.spans)
    metal.Fill(span.from, span.to, layout.base_halves, layout.top_halves);
  if (layout.each_side > 0) {
    // The right-hand fins mirror the left-hand ones: the sink is symmetric.
    const int right = 2 * (layout.part_cols + kBreakCols);
    metal.Fill(right, right + part, 0, layout.base_halves);
    for (const Span& span : layout.spans)
      metal.Fill(right + part - span.to, right + part - span.from, layout.base_halves,
                 layout.top_halves);
  }
  return metal;
}

// The block glyph nearest to a cell's four half cells, by top left, top
// right, bottom left and bottom right. Three make a whole block: a fin's foot
// on a base that ends halfway up the row.
std::string_view Glyph(const HalfCells& metal, int top, int col) {
  static constexpr std::array<std::string_view, 16> kNearest = {
      " ", "▀", "▀", "▀", "▄", "▌", "█", "█", "▄", "█", "▐", "█", "▄", "█", "█", "█"};
  const int left = 2 * col;
  const int quarters = metal.At(top, left) + 2 * metal.At(top, left + 1) +
                       4 * metal.At(top - 1, left) + 8 * metal.At(top - 1, left + 1);
  return kNearest[static_cast<std::size_t>(quarters)];
}

// A dimension beside rows first to last: a bracket, or a pointer for one row.
void Dimension(RegionCanvas& canvas, int col, int first, int last, const std::string& text) {
  const ColorSetting& label = color::kProfileLabel;
  if (first == last) {
    canvas.Text(first, col, "◄", label);
  } else {
    canvas.Text(first, col, "┬", label);
    for (int row = first + 1; row < last; ++row) canvas.Text(row, col, "│", label);
    canvas.Text(last, col, "┴", label);
  }
  canvas.Text((first + last) / 2, col + 2, text, label);
}

// W as a dimension line under the drawing, or beside a line too short for it.
void WidthLine(RegionCanvas& canvas, int row, int cols, const std::string& text) {
  const ColorSetting& label = color::kProfileLabel;
  const int dashes = cols - 2 - Columns(text) - 2;
  if (dashes >= 0) {
    const int after = dashes / 2;
    canvas.Text(row, 0,
                "├" + Repeated("─", dashes - after) + " " + text + " " + Repeated("─", after) + "┤",
                label);
  } else {
    // Beside the line, if it fits whole: a figure cut short would mislead.
    const std::string line = cols >= 2 ? "├" + Repeated("─", cols - 2) + "┤" : "";
    const int from = line.empty() ? 0 : cols + 1;
    if (!line.empty()) canvas.Text(row, 0, line, label);
    if (from + Columns(text) <= canvas.cols()) canvas.Text(row, from, text, label);
  }
}

// The fin count, t and b, as many as fit, the count first.
std::string Notes(const Shape& shape, int cols) {
  std::vector<std::string> notes = {std::to_string(shape.fins) +
                                    (shape.fins == 1 ? " fin" : " fins")};
  notes.push_back("t " + MmText(shape.fin) + " mm");
  if (shape.fins >= 2 && shape.gap > 0) notes.push_back("b " + MmText(shape.gap) + " mm");
  std::string shown;
  for (const std::string& note : notes) {
    const std::string longer = shown.empty() ? note : shown + ", " + note;
    if (Columns(longer) > cols) break;
    shown = longer;
  }
  return shown;
}

}  // namespace

namespace {

// The sink's section in millimetres, or nothing when it cannot be drawn.
std::optional<Shape> ShapeOf(const sizing::PlateFinSink& sink) {
  const int fins = std::max(sink.fin_count, 0);
  Shape shape{sink.width * kMmPerMetre,
              sink.fin_height * kMmPerMetre,
              sink.base_thickness * kMmPerMetre,
              sink.fin_thickness * kMmPerMetre,
              fins,
              0,
              0};
  if (fins >= 2) {
    shape.pitch = (shape.width - shape.fin) / (fins - 1);
    shape.gap = shape.pitch - shape.fin;
  }
  const bool drawable = std::isfinite(shape.width + shape.fin_height + shape.base + shape.fin) &&
                        shape.width > 0 && shape.fin_height >= 0 && shape.base >= 0 &&
                        shape.base + shape.fin_height > 0;
  if (!drawable) return std::nullopt;
  return shape;
}

// The heights beside the section: the fins' and the base's, or both on
// one row for a sink one row high.
struct HeightLabels {
  std::string height;
  std::string base;
  std::string both;
};

// The section fitted to the canvas below `top`, with `beside` columns kept
// for the heights (0 where they do not fit).
std::optional<Layout> FitBeside(const Shape& shape, const RegionCanvas& canvas, int top,
                                const HeightLabels& labels, int& beside) {
  // The labels beside take a gap, the bracket, a blank and the text.
  beside = 3 + std::max(Columns(labels.height), Columns(labels.base));
  std::optional<Layout> layout;
  for (int pass = 0; pass < 2; ++pass) {
    if (canvas.cols() - beside < 4) beside = 0;
    layout = Fit(shape, canvas.cols() - beside, canvas.rows() - top - 1);
    // A sink one row high takes both heights on that row.
    if (!layout || beside == 0 || layout->fin_rows() > 0 || 3 + Columns(labels.both) <= beside)
      break;
    beside = 3 + Columns(labels.both);
  }
  return layout;
}

// The metal in half cells, and the marks of a break among the fins.
void DrawMetal(RegionCanvas& canvas, const Layout& layout, int top) {
  const HalfCells metal = Metal(layout);
  for (int row = 0; row < layout.rows; ++row) {
    const int half_top = 2 * (layout.rows - 1 - row) + 1;
    for (int col = 0; col < layout.cols; ++col) {
      const std::string_view glyph = Glyph(metal, half_top, col);
      if (glyph != " ") canvas.Text(top + row, col, glyph, color::kProfileMetal);
    }
  }
  if (layout.each_side > 0) {
    const int from = layout.part_cols;
    for (int row = layout.fin_rows(); row < layout.rows; ++row)
      canvas.Text(top + row, from, Repeated("≈", kBreakCols), color::kProfileLabel);
    if (layout.fin_rows() > 0)
      canvas.Text(top + layout.fin_rows() / 2, from, Repeated("·", kBreakCols),
                  color::kProfileLabel);
  }
}

void DrawHeights(RegionCanvas& canvas, const Layout& layout, int top, const HeightLabels& labels) {
  const int col = layout.cols + 1;
  const int last = top + layout.rows - 1;
  if (layout.fin_rows() > 0) {
    Dimension(canvas, col, top, top + layout.fin_rows() - 1, labels.height);
    Dimension(canvas, col, top + layout.fin_rows(), last, labels.base);
  } else {
    Dimension(canvas, col, top, last, labels.both);
  }
}

}  // namespace

void DrawProfile(Console& console, const sizing::PlateFinSink& sink, CellRegion region) {
  RegionCanvas canvas(region, color::kProfileLabel);
  const std::optional<Shape> shape = ShapeOf(sink);
  const bool with_notes = canvas.rows() >= 4;
  const int top = with_notes ? 1 : 0;
  int beside = 0;
  std::optional<Layout> layout;
  HeightLabels labels;
  if (shape) {
    labels = {"H " + MmText(shape->fin_height) + " mm", "tb " + MmText(shape->base) + " mm",
              "H " + MmText(shape->fin_height) + " mm, tb " + MmText(shape->base) + " mm"};
    layout = FitBeside(*shape, canvas, top, labels, beside);
  }
  if (layout) {
    DrawMetal(canvas, *layout, top);
    if (with_notes) canvas.Text(0, 0, Notes(*shape, canvas.cols()), color::kProfileLabel);
    WidthLine(canvas, top + layout->rows, layout->cols, MmText(shape->width) + " mm");
    if (beside > 0) DrawHeights(canvas, *layout, top, labels);
  }
  canvas.Show(console);
}

}  // namespace heatsink::selector
