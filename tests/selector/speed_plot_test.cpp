/*
 * Draws the heatsink speed plot on a test screen and checks the picture by reading character cells
 * back, since the plot leaves its result only there. Most drawing tests build a fresh Harness,
 * call DrawSpeedPlot and hand harness and region to Reading, which finds the axis corner first and
 * derives labels, rows and columns from it. Region tests instead fill the screen with a marker
 * cell beforehand and compare cell by cell. SpeedThatMeets, the calculation of the speed that
 * meets a requirement, is tested by itself on plain numbers.
 */
#include "selector/speed_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437_text.h"
#include "support/test_support.h"

namespace heatsink::selector {
namespace {

using test::Harness;

// The candidate page's place for the plot, and a narrow one that takes its
// note above the plot.
constexpr CellRegion kPage{16, 1, 7, 80};
// Covers rows 3 to 16 and columns 5 to 48. Several tests tell it from kPage by its greater number
// of rows, so it must stay the taller of the two.
constexpr CellRegion kNarrow{3, 5, 14, 44};

// A sink falling from 2.6 °C/W in still air to 0.78 at 5 m/s.
const std::vector<SpeedPoint> kCurve = {{0, 2.6},  {0.5, 1.9},  {1, 1.5},  {1.5, 1.25},
                                        {2, 1.1},  {2.5, 1.02}, {3, 0.95}, {3.5, 0.9},
                                        {4, 0.85}, {4.5, 0.81}, {5, 0.78}};
// Lies between the curve's points at 1 m/s (1.5) and 1.5 m/s (1.25), so the line is crossed
// between two marks and not on one.
constexpr double kRequirement = 1.3;

// Turns a colour setting into the attribute a cell holds. A foreground of 16 or more keeps its low
// part and sets the third field: 20 becomes 4 with the flag on. A setting without a background
// counts as background 0.
Attr AttrOf(const ColorSetting& setting) {
  return {static_cast<std::uint8_t>(setting.foreground % 16),
          static_cast<std::uint8_t>(setting.background.value_or(0) % 8), setting.foreground >= 16};
}

// Gives the screen code of one glyph. Only the first byte of the converted text is used, so pass a
// single character.
std::uint8_t Code(std::string_view glyph) { return static_cast<std::uint8_t>(Cp437(glyph)[0]); }

// Strips spaces only, at both ends. The empty checks matter for a label of nothing but spaces,
// which comes out empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What a drawn plot shows, read back from the screen.
struct Reading {
  // Held by reference, so the harness must outlive the Reading. Every method reads the screen anew
  // and sees whatever was drawn last.
  const Harness& h;
  CellRegion region;
  // The speed axis is the last row but one of the region; the row under it holds the speed
  // figures.
  int axis_row() const { return region.top + region.rows - 2; }
  // The RΘsa axis: the column of the corner.
  int axis_col() const {
    for (int col = region.left; col < region.left + region.cols; ++col)
      if (h.screen().At(axis_row(), col).ch == Code("└")) return col;
    // Rows and columns count from 1, so 0 can stand for not found here and in RowLabelled.
    return 0;
  }
  // The text left of the RΘsa axis in one row, without its padding. It needs the corner to have
  // been found, as the width is counted from it.
  std::string LabelAt(int row) const {
    return Trimmed(h.Cells(row, region.left, axis_col() - region.left));
  }
  // The row whose figure on the axis reads text, or 0.
  int RowLabelled(const std::string& text) const {
    // Stops above the speed axis, so a speed figure is never taken for an RΘsa one. The match is
    // on the whole trimmed text: "1.3" does not find "1.30".
    for (int row = region.top; row < axis_row(); ++row)
      if (LabelAt(row) == text) return row;
    return 0;
  }
  // Where a value falls between the rows of the highest and lowest figures
  // shown on the axis that are not the requirement's.
  double RowExpected(double rsa) const {
    // Gathered from the top down, so the first is the highest figure. The requirement's own row
    // carries ┼ instead of ┤ and is left out, which keeps the check from measuring the line
    // against itself.
    std::vector<std::pair<double, int>> ticks;
    for (int row = region.top; row < axis_row(); ++row)
      if (h.screen().At(row, axis_col()).ch == Code("┤"))
        ticks.push_back({std::stod(LabelAt(row)), row});
    EXPECT_GE(ticks.size(), 2u) << "two figures at least on the RΘsa axis";
    // EXPECT_GE records the failure but goes on, and ASSERT cannot be used in a function that
    // returns a value, so this return guards the division below.
    if (ticks.size() < 2) return 0;
    const auto [high, high_row] = ticks.front();
    const auto [low, low_row] = ticks.back();
    // Straight-line interpolation. With 2.5 on row 4 and 0.5 on row 14, a value of 1.3 gives 4 +
    // 1.2 / 2 * 10 = row 10.
    return high_row + (high - rsa) / (high - low) * (low_row - high_row);
  }
  // The column after the plot: the end of the speed axis, before any notes.
  int plot_end() const {
    int col = axis_col() + 1;
    // Follows the axis line from the corner over dashes and ticks and stops at the first other
    // character, or at the region's edge.
    while (col < region.left + region.cols && (h.screen().At(axis_row(), col).ch == Code("─") ||
                                               h.screen().At(axis_row(), col).ch == Code("┬")))
      ++col;
    return col;
  }
  // The plot's columns in one row holding a glyph.
  std::vector<int> ColsOf(int row, std::string_view glyph) const {
    // Ending at plot_end keeps out glyphs in the notes beside the plot, such as the ○ and • of the
    // key, which would otherwise be counted as points.
    std::vector<int> cols;
    for (int col = axis_col() + 1; col < plot_end(); ++col)
      if (h.screen().At(row, col).ch == Code(glyph)) cols.push_back(col);
    return cols;
  }
  std::string AllText() const {
    std::string text;
    for (int row = region.top; row < region.top + region.rows; ++row)
      text += h.Cells(row, region.left, region.cols) + "\n";
    return text;
  }
};

// Covers the screen with one known cell, so that any cell drawn later shows as different. This
// works only while the plot itself draws no x in the banner colour.
void FillWithMarker(Console& console) {
  console.SetColor(color::kBanner);
  for (int row = 1; row <= Screen::kRows; ++row) {
    console.MoveCursor(row, 1);
    console.Print(std::string(Screen::kCols, 'x'));
  }
}

// Regions too small for the whole picture, one partly off the screen: what
// does not fit is left out, never drawn beside.
TEST(SpeedPlot, SmallRegionsKeepToThemselves) {
  for (const CellRegion region : {CellRegion{1, 1, 1, 1}, CellRegion{10, 30, 2, 5},
                                  CellRegion{5, 70, 4, 9}, CellRegion{23, 76, 5, 10}}) {
    Harness h;
    FillWithMarker(h.console);
    // Taken before drawing, because the first region covers this very cell.
    const Cell marker = h.screen().At(1, 1);
    DrawSpeedPlot(h.console, kCurve, kRequirement, region);
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const bool inside = row >= region.top && row < region.top + region.rows &&
                            col >= region.left && col < region.left + region.cols;
        // One comparison checks both ways: a cell inside must have changed and a cell outside must
        // not. The loops visit screen cells only, so the part of the last region beyond the screen
        // is not looked at.
        ASSERT_EQ(h.screen().At(row, col) != marker, inside) << row << "," << col;
      }
    }
  }
}

struct MeetsCase {
  const char* name;
  std::vector<SpeedPoint> points;
  double requirement;
  // Empty when no speed on the curve meets the requirement.
  std::optional<double> speed;
};

// GoogleTest finds this through the type of its argument, so it has to stay in the namespace of
// MeetsCase.
void PrintTo(const MeetsCase& meets, std::ostream* out) { *out << meets.name; }

class SpeedPlotMeets : public ::testing::TestWithParam<MeetsCase> {};

TEST_P(SpeedPlotMeets, FirstSpeedAtOrBelowTheRequirement) {
  const MeetsCase& c = GetParam();
  const std::optional<double> speed = SpeedThatMeets(c.points, c.requirement);
  // Must stop the test on a mismatch: past this line both values are present or both are absent,
  // so c.speed can be read once speed is known to hold one.
  ASSERT_EQ(speed.has_value(), c.speed.has_value());
  if (speed) {
    EXPECT_NEAR(*speed, *c.speed, 1e-12);
  }
}

// Expected speeds lie on the straight line between neighbouring points. For between_unequal_steps,
// 1.3 falls between 1.5 at 1 m/s and 1.25 at 1.5 m/s: 1 + 0.2 / 0.25 * 0.5 = 1.4. The case names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SpeedPlot, SpeedPlotMeets,
    ::testing::Values(MeetsCase{"none_meets", {{0, 3}, {1, 2}, {5, 1.5}}, 1, std::nullopt},
                      MeetsCase{"no_points", {}, 1, std::nullopt},
                      MeetsCase{"still_air_meets", {{0, 0.9}, {1, 0.8}}, 1, 0.0},
                      MeetsCase{"between_two", {{0, 3}, {1, 2}, {2, 1}}, 1.2, 1.8},
                      MeetsCase{"between_unequal_steps", kCurve, kRequirement, 1.4},
                      MeetsCase{"at_a_point", {{0, 3}, {2, 1.5}, {4, 1}}, 1.5, 2.0},
                      // The first crossing counts, though the curve rises again after it.
                      MeetsCase{"first_crossing", {{0, 2}, {1, 1}, {2, 3}, {3, 0.5}}, 1.5, 0.5}),
    [](const ::testing::TestParamInfo<MeetsCase>& each) { return std::string(each.param.name); });

TEST(SpeedPlot, PageMatchesItsPicture) {
  Harness h;
  // Gives the cells around the plot a known colour and content before the whole screen is compared
  // with the fixture.
  h.console.SetColor(color::kBlack);
  h.console.ClearScreen();
  DrawSpeedPlot(h.console, kCurve, kRequirement, kPage);
  test::ExpectMatchesFixture(h.Dump(), "selector_speed_plot_page.txt");
}

TEST(SpeedPlot, RequirementIsOneLineAcrossAtItsValue) {
  for (const CellRegion region : {kPage, kNarrow}) {
    Harness h;
    DrawSpeedPlot(h.console, kCurve, kRequirement, region);
    const Reading plot{h, region};
    const int row = plot.RowLabelled("1.3");
    ASSERT_NE(row, 0) << plot.AllText();
    // The page's plot is too low for two other figures to place it by.
    if (region.rows > kPage.rows) {
      // A value rarely falls exactly on a row, so one row either way is accepted.
      EXPECT_NEAR(row, plot.RowExpected(kRequirement), 1.0) << plot.AllText();
    }
    EXPECT_EQ(h.screen().At(row, plot.axis_col()).ch, Code("┼"));
    // Looks at the leftmost cell of the label, so the requirement's colour has to start at the
    // region's edge, whether or not the figure does.
    EXPECT_EQ(h.screen().At(row, plot.region.left).attr, AttrOf(color::kPlotRequirement));

    const Attr line = AttrOf(color::kPlotRequirement);
    const std::vector<int> dashes = plot.ColsOf(row, "─");
    // The columns strictly between the axis and plot_end: with the axis in column 10 and the end
    // at 41 there are 30.
    const int plot_cols = plot.plot_end() - plot.axis_col() - 1;
    EXPECT_GT(static_cast<int>(dashes.size()), plot_cols / 2) << plot.AllText();
    for (int col : dashes) EXPECT_EQ(h.screen().At(row, col).attr, line) << col;
    // Where the line has a gap, the curve crosses it.
    for (int col = plot.axis_col() + 1; col < plot.axis_col() + 1 + plot_cols; ++col) {
      const std::uint8_t ch = h.screen().At(row, col).ch;
      EXPECT_TRUE(ch == Code("─") || ch == Code("·") || ch == Code("•")) << col;
    }
    for (int other = region.top; other < plot.axis_row(); ++other) {
      // Dashes may appear on other rows, but not in the requirement's colour, or there would seem
      // to be two lines.
      if (other == row) continue;
      for (int col : plot.ColsOf(other, "─")) {
        EXPECT_NE(h.screen().At(other, col).attr, line) << other << "," << col;
      }
    }
  }
}

TEST(SpeedPlot, EveryPointIsMarkedWithStillAirApart) {
  for (const CellRegion region : {kPage, kNarrow}) {
    Harness h;
    DrawSpeedPlot(h.console, kCurve, kRequirement, region);
    const Reading plot{h, region};
    int marks = 0;
    int still_row = 0;
    for (int row = region.top; row < plot.axis_row(); ++row) {
      marks += static_cast<int>(plot.ColsOf(row, "•").size());
      const std::vector<int> still = plot.ColsOf(row, "○");
      if (still.empty()) continue;
      // Compares the whole list, so a second ○ in the row fails as well as one in the wrong
      // column.
      EXPECT_EQ(still, std::vector<int>{plot.axis_col() + 1}) << "still air is at 0 m/s";
      still_row = row;
    }
    // Ten marks for eleven points, still air being the other. Two points sharing a cell, or one
    // hidden under the requirement line, would make the count too low.
    EXPECT_EQ(marks, static_cast<int>(kCurve.size()) - 1) << plot.AllText();
    ASSERT_NE(still_row, 0) << plot.AllText();
    if (region.rows > kPage.rows) {
      EXPECT_NEAR(still_row, plot.RowExpected(2.6), 1.0) << plot.AllText();
    } else {
      EXPECT_EQ(still_row, region.top) << "the highest RΘsa is on the top row";
    }
    EXPECT_EQ(h.screen().At(still_row, plot.axis_col() + 1).attr, AttrOf(color::kPlotCurve));
  }
}

TEST(SpeedPlot, StillAirIsNamedInTheKeyOrBesideItsMark) {
  {
    Harness h;
    DrawSpeedPlot(h.console, kCurve, kRequirement, kPage);
    const Reading plot{h, kPage};
    EXPECT_NE(plot.AllText().find("○ still air, • forced air"), std::string::npos);
  }
  Harness h;
  DrawSpeedPlot(h.console, kCurve, kRequirement, kNarrow);
  const Reading plot{h, kNarrow};
  // If the name is missing, name_row stays 0. The mark is on row 3 or lower, so the distance is
  // then at least 3 and the last check still fails.
  int mark_row = 0, name_row = 0;
  for (int row = kNarrow.top; row < plot.axis_row(); ++row) {
    if (!plot.ColsOf(row, "○").empty()) mark_row = row;
    if (h.Cells(row, kNarrow.left, kNarrow.cols).find("still") != std::string::npos) name_row = row;
  }
  ASSERT_NE(mark_row, 0);
  EXPECT_LE(std::abs(name_row - mark_row), 1) << plot.AllText();
}

TEST(SpeedPlot, SpeedTicksStandUnderTheirPoints) {
  // Met exactly at 2 m/s: a point on the line meets it.
  constexpr double kMetAtTwo = 1.1;
  Harness h;
  DrawSpeedPlot(h.console, kCurve, kMetAtTwo, kNarrow);
  const Reading plot{h, kNarrow};
  const int axis_row = plot.axis_row();
  ASSERT_NE(plot.axis_col(), 0) << plot.AllText();
  EXPECT_EQ(h.Cells(axis_row + 1, kNarrow.left, 3), "m/s");
  const std::vector<int> ticks = plot.ColsOf(axis_row, "┬");
  // One tick for each whole speed from 0 to 5 m/s, which lets the index in the list serve as the
  // speed.
  ASSERT_EQ(ticks.size(), 6u) << plot.AllText();
  for (std::size_t speed = 0; speed < ticks.size(); ++speed) {
    const int col = ticks[speed];
    EXPECT_EQ(h.Cells(axis_row + 1, col, 1), std::to_string(speed)) << plot.AllText();
    // The point at that speed is in that column, coloured by whether it meets.
    const SpeedPoint& point = kCurve[2 * speed];
    int found = 0;
    for (int row = kNarrow.top; row < axis_row; ++row) {
      const Cell& cell = h.screen().At(row, col);
      if (cell.ch != Code("•") && cell.ch != Code("○")) continue;
      found = row;
      // At 0 and 1 m/s the curve is above 1.1 and keeps its own colour. From 2 m/s on the marks
      // take the colour for meeting it.
      EXPECT_EQ(cell.attr, AttrOf(point.rsa <= kMetAtTwo ? color::kPlotMeets : color::kPlotCurve))
          << speed << " m/s";
    }
    EXPECT_NE(found, 0) << "no point at " << speed << " m/s\n" << plot.AllText();
  }
  // The RΘsa figures go up the axis, evenly.
  std::vector<std::pair<int, double>> figures;
  for (int row = kNarrow.top; row < axis_row; ++row)
    if (h.screen().At(row, plot.axis_col()).ch == Code("┤"))
      figures.push_back({row, std::stod(plot.LabelAt(row))});
  // Three figures give two steps, the fewest that can show whether the steps are even.
  ASSERT_GE(figures.size(), 3u) << plot.AllText();
  const double step = figures[0].second - figures[1].second;
  EXPECT_GT(step, 0);
  for (std::size_t i = 1; i < figures.size(); ++i)
    EXPECT_NEAR(figures[i - 1].second - figures[i].second, step, 1e-9) << plot.AllText();
}

struct NoteCase {
  const char* name;
  double requirement;
  const char* note;
  // The colour expected at the note's first character.
  ColorSetting color;
};

void PrintTo(const NoteCase& note, std::ostream* out) { *out << note.name; }

class SpeedPlotNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SpeedPlotNote, SaysFromWhatSpeedItMeets) {
  const NoteCase& c = GetParam();
  for (const CellRegion region : {kPage, kNarrow}) {
    Harness h;
    DrawSpeedPlot(h.console, kCurve, c.requirement, region);
    const Reading plot{h, region};
    int found = 0;
    for (int row = region.top; row < region.top + region.rows; ++row) {
      const std::string text = h.Cells(row, region.left, region.cols);
      const std::size_t at = text.find(c.note);
      if (at == std::string::npos) continue;
      found = row;
      // Cells gives text in which a box or mark glyph takes several bytes, so a byte offset is not
      // a column. Converting the part before the note back to one byte per cell gives the right
      // count.
      const int col = region.left + static_cast<int>(Cp437(text.substr(0, at)).size());
      EXPECT_EQ(h.screen().At(row, col).attr, AttrOf(c.color));
    }
    EXPECT_NE(found, 0) << c.note << " in\n" << plot.AllText();
  }
}

// The curve runs from 2.6 down to 0.78, so 3 is met without any air flow and 0.5 at no speed
// drawn.
INSTANTIATE_TEST_SUITE_P(
    SpeedPlot, SpeedPlotNote,
    ::testing::Values(
        NoteCase{"between_points", kRequirement, "meets it from 1.4 m/s", color::kPlotMeets},
        // Met at 2.125 m/s: the note rounds up, to a speed that is enough.
        NoteCase{"rounded_up", 1.08, "meets it from 2.2 m/s", color::kPlotMeets},
        NoteCase{"at_a_point", 1.1, "meets it from 2 m/s", color::kPlotMeets},
        NoteCase{"still_air", 3, "meets it in still air", color::kPlotMeets},
        NoteCase{"never", 0.5, "does not meet it up to 5 m/s", color::kPlotRequirement}),
    [](const ::testing::TestParamInfo<NoteCase>& each) { return std::string(each.param.name); });

TEST(SpeedPlot, DrawsItsWholeRegionAndNothingElse) {
  // The third region ends at column 80 and so tests the right-hand edge of the screen.
  for (const CellRegion region : {kPage, kNarrow, CellRegion{19, 41, 7, 40}}) {
    Harness h;
    FillWithMarker(h.console);
    const Cell marker = h.screen().At(1, 1);
    DrawSpeedPlot(h.console, kCurve, kRequirement, region);
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const bool inside = row >= region.top && row < region.top + region.rows &&
                            col >= region.left && col < region.left + region.cols;
        const Cell& cell = h.screen().At(row, col);
        if (inside) {
          ASSERT_NE(cell, marker) << "left undrawn at " << row << "," << col;
          // Line, marks and text may differ in foreground, but all share the axis's background, so
          // the plot reads as one panel.
          ASSERT_EQ(cell.attr.bg, AttrOf(color::kPlotAxis).bg) << row << "," << col;
        } else {
          ASSERT_EQ(cell, marker) << "drawn outside at " << row << "," << col;
        }
      }
    }
  }
}

}  // namespace
}  // namespace heatsink::selector
