/*
 * Draws heat sink profiles into regions of a test console and checks the resulting cells. Helpers
 * turn the screen back into geometry: MetalHalves reads one row as half columns of metal, Runs
 * counts the separate pieces in it, and MetalRows finds the rows that have some. The tests then
 * count fins in a middle metal row and expect the base in the lowest one. Where the region's
 * limits matter, the screen is first filled with a marker, so a stray cell and an undrawn one both
 * show.
 */
#include "selector/profile_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/cp437_text.h"
#include "support/test_support.h"

namespace heatsink::selector {
namespace {

using test::Harness;

// The candidate page's place for the profile.
constexpr CellRegion kPage{4, 1, 10, 38};

// Takes millimetres and stores metres, so a width of 100 becomes 0.1. The length is the same for
// every sink here.
sizing::PlateFinSink Sink(double width_mm, int fins, double height_mm, double base_mm,
                          double fin_mm) {
  sizing::PlateFinSink sink;
  sink.width = width_mm / 1000;
  sink.length = 0.1;
  sink.fin_height = height_mm / 1000;
  sink.base_thickness = base_mm / 1000;
  sink.fin_count = fins;
  sink.fin_thickness = fin_mm / 1000;
  return sink;
}

// A foreground of 16 or more keeps its low four bits as the colour and sets the third field: 23
// gives 7 and true. A missing background counts as 0.
Attr AttrOf(const ColorSetting& setting) {
  return {static_cast<std::uint8_t>(setting.foreground % 16),
          static_cast<std::uint8_t>(setting.background.value_or(0) % 8), setting.foreground >= 16};
}

// Columns a UTF-8 text takes: every glyph is one.
int Columns(std::string_view utf8) {
  int cols = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts the three bytes of "≈"
  // as one column.
  for (const char c : utf8) cols += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return cols;
}

std::uint8_t Code(std::string_view glyph) { return static_cast<std::uint8_t>(Cp437(glyph)[0]); }

// Every cell a marker first, so that anything drawn outside the region shows.
void FillWithMarker(Console& console) {
  console.SetColor(color::kBanner);
  for (int row = 1; row <= Screen::kRows; ++row) {
    console.MoveCursor(row, 1);
    console.Print(std::string(Screen::kCols, 'x'));
  }
}

// The rows are UTF-8 text, so a position found in one is a byte offset, not a column.
std::vector<std::string> RegionRows(const Harness& h, CellRegion region) {
  std::vector<std::string> rows;
  for (int row = region.top; row < region.top + region.rows; ++row)
    rows.push_back(h.Cells(row, region.left, region.cols));
  return rows;
}

// The metal of one screen row in half columns: a fin half a column thick is
// a half block, so fins are told apart at that grain.
std::vector<bool> MetalHalves(const Screen& screen, CellRegion region, int row) {
  // Two entries for each column, left half first: column c of the region is at 2c and 2c + 1. A
  // blank in the metal colour is no metal, and a glyph other than the two half blocks fills both
  // halves.
  std::vector<bool> halves;
  for (int col = region.left; col < region.left + region.cols; ++col) {
    const Cell& cell = screen.At(row, col);
    const bool metal = cell.attr == AttrOf(color::kProfileMetal) && cell.ch != ' ';
    const bool left = metal && cell.ch != Code("▐");
    const bool right = metal && cell.ch != Code("▌");
    halves.push_back(left);
    halves.push_back(right);
  }
  return halves;
}

// Counts the stretches of metal in [from, to). Metal at from starts a run whatever lies before it,
// which also avoids reading index -1; a fin cut by the boundary would therefore count on both
// sides. The default end is clipped to the row's size.
int Runs(const std::vector<bool>& halves, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int runs = 0;
  for (std::size_t i = from; i < std::min(to, halves.size()); ++i)
    if (halves[i] && (i == from || !halves[i - 1])) ++runs;
  return runs;
}

// The screen rows of the region that hold any metal.
std::vector<int> MetalRows(const Screen& screen, CellRegion region) {
  // Listed from top to bottom: callers take back() as the base and the middle entry as a row
  // through the fins.
  std::vector<int> rows;
  for (int row = region.top; row < region.top + region.rows; ++row)
    if (Runs(MetalHalves(screen, region, row)) > 0) rows.push_back(row);
  return rows;
}

TEST(Profile, TypicalSinkMatchesItsPicture) {
  Harness h;
  h.console.SetColor(color::kBlack);
  h.console.ClearScreen();
  DrawProfile(h.console, Sink(100, 12, 40, 5, 2), kPage);
  test::ExpectMatchesFixture(h.Dump(), "selector_profile_typical.txt");

  const std::vector<int> metal = MetalRows(h.screen(), kPage);
  ASSERT_GE(metal.size(), 3u);
  EXPECT_EQ(Runs(MetalHalves(h.screen(), kPage, metal[metal.size() / 2])), 12);
  EXPECT_EQ(Runs(MetalHalves(h.screen(), kPage, metal.back())), 1) << "the base is one piece";
  // The width line is expected directly under the base.
  const int width_row = metal.back() + 1;
  const std::string width_line = h.Row(width_row);
  ASSERT_NE(width_line.find("100 mm"), std::string::npos) << width_line;
  EXPECT_EQ(h.screen().At(width_row, 1).attr, AttrOf(color::kProfileLabel));
  EXPECT_EQ(h.screen().At(metal.back(), 1).attr, AttrOf(color::kProfileMetal));
}

TEST(Profile, ManyFinsShowTheEndsApartWithABreakAndTheCount) {
  Harness h;
  DrawProfile(h.console, Sink(300, 45, 40, 5, 2), kPage);
  const std::vector<std::string> rows = RegionRows(h, kPage);
  EXPECT_NE(rows.front().find("45 fins"), std::string::npos) << rows.front();

  const std::vector<int> metal = MetalRows(h.screen(), kPage);
  ASSERT_GE(metal.size(), 3u);
  const std::string base = h.Cells(metal.back(), kPage.left, kPage.cols);
  // The cut is a byte offset. Columns turns the text before it into a column count, and doubling
  // that gives the index into the half columns: a break at column 18 splits them at 36.
  const std::size_t cut = base.find("≈");
  ASSERT_NE(cut, std::string::npos) << base;
  const std::size_t break_col = static_cast<std::size_t>(Columns(base.substr(0, cut)));
  const std::vector<bool> fins = MetalHalves(h.screen(), kPage, metal[metal.size() / 2]);
  const int left = Runs(fins, 0, 2 * break_col);
  const int right = Runs(fins, 2 * break_col);
  EXPECT_GE(left, 2);
  EXPECT_EQ(left, right) << "the sink is symmetric";
  // Fewer than 45 proves that fins were left out, which is why the label must give the full count.
  EXPECT_LT(left + right, 45);
}

TEST(Profile, FinsThinnerThanAColumnStillShow) {
  Harness h;
  // 100 mm over at most 38 columns is over 2.6 mm a column, so a 0.5 mm fin covers less than a
  // fifth of one. Rounding it to nothing would lose fins from the count of ten.
  DrawProfile(h.console, Sink(100, 10, 40, 5, 0.5), kPage);
  const std::vector<int> metal = MetalRows(h.screen(), kPage);
  ASSERT_GE(metal.size(), 3u);
  EXPECT_EQ(Runs(MetalHalves(h.screen(), kPage, metal[metal.size() / 2])), 10);
}

// Regions too small for the whole picture, one partly off the screen: what
// does not fit is left out, never drawn beside.
TEST(Profile, SmallRegionsKeepToThemselves) {
  // The last region runs to row 27 and column 85, past the screen's edges; the loops check its
  // visible part.
  for (const CellRegion region : {CellRegion{1, 1, 1, 1}, CellRegion{10, 30, 2, 5},
                                  CellRegion{5, 70, 4, 9}, CellRegion{23, 76, 5, 10}}) {
    Harness h;
    FillWithMarker(h.console);
    const Cell marker = h.screen().At(1, 1);
    DrawProfile(h.console, Sink(20, 3, 60, 4, 2), region);
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        const bool inside = row >= region.top && row < region.top + region.rows &&
                            col >= region.left && col < region.left + region.cols;
        // Checks both directions: a cell outside must still be the marker, and one inside must
        // have changed, even where the picture had to be cut.
        ASSERT_EQ(h.screen().At(row, col) != marker, inside) << row << "," << col;
      }
    }
  }
}

struct FitCase {
  const char* name;
  sizing::PlateFinSink sink;
  CellRegion region;
  const char* width;  // the labels as they must show, whole
  const char* height;
  const char* base;
  // False for the cases whose width is not checked against their height.
  bool all_fins;  // drawn whole, so its outline is to scale
};

// gtest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FitCase& fit, std::ostream* out) { *out << fit.name; }

class ProfileFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(ProfileFits, InsideItsRegionWholeAndToScale) {
  const FitCase& fit = GetParam();
  Harness h;
  FillWithMarker(h.console);
  const Cell marker = h.screen().At(1, 1);
  DrawProfile(h.console, fit.sink, fit.region);

  const CellRegion r = fit.region;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int col = 1; col <= Screen::kCols; ++col) {
      const bool inside =
          row >= r.top && row < r.top + r.rows && col >= r.left && col < r.left + r.cols;
      const Cell& cell = h.screen().At(row, col);
      if (inside) {
        ASSERT_NE(cell, marker) << "left undrawn at " << row << "," << col;
        // Metal, labels and blanks must share one background, so the region reads as a single
        // panel.
        ASSERT_EQ(cell.attr.bg, AttrOf(color::kProfileLabel).bg) << row << "," << col;
      } else {
        ASSERT_EQ(cell, marker) << "drawn outside at " << row << "," << col;
      }
    }
  }

  std::string all;
  // The newline keeps a label from matching across the end of one row and the start of the next.
  for (const std::string& row : RegionRows(h, r)) all += row + "\n";
  for (const char* label : {fit.width, fit.height, fit.base})
    EXPECT_NE(all.find(label), std::string::npos) << label << " in\n" << all;
  // Both ends of the width line are in sight.
  EXPECT_NE(all.find("├"), std::string::npos) << all;
  EXPECT_NE(all.find("┤"), std::string::npos) << all;

  const std::vector<int> metal = MetalRows(h.screen(), r);
  ASSERT_FALSE(metal.empty()) << all;
  if (!fit.all_fins) return;
  // A row is as tall as two columns are wide.
  int first = Screen::kCols, last = 0;
  // Finds the outermost metal half columns over all rows, so the width is that of the whole
  // outline and not of one row.
  for (int row : metal) {
    const std::vector<bool> halves = MetalHalves(h.screen(), r, row);
    for (std::size_t i = 0; i < halves.size(); ++i) {
      if (!halves[i]) continue;
      first = std::min(first, static_cast<int>(i));
      last = std::max(last, static_cast<int>(i));
    }
  }
  // Half columns back to columns: first 0 and last 59 make 30.
  const double cols = (last - first + 1) / 2.0;
  const double outline = (fit.sink.fin_height + fit.sink.base_thickness) / fit.sink.width;
  // The outline ratio is halved because a cell is twice as tall as it is wide. For the typical
  // sink it is 45 / 100 = 0.45, so 30 columns would call for 6.75 rows; the tolerance of one row
  // lets 6 or 7 pass, as rows are whole.
  EXPECT_NEAR(static_cast<double>(metal.size()), cols * outline / 2, 1.0) << all;
}

// The corner and tall_region cases end exactly at row 25 and column 80, so a picture one cell too
// large would leave the screen. The names become part of the test names, so they must be unique
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Profile, ProfileFits,
    ::testing::Values(
        FitCase{"typical", Sink(100, 12, 40, 5, 2), kPage, "100 mm", "H 40 mm", "tb 5 mm", true},
        FitCase{"many_fins", Sink(300, 45, 40, 5, 2), kPage, "300 mm", "H 40 mm", "tb 5 mm", false},
        FitCase{"flat", Sink(300, 25, 6, 4, 1.5), kPage, "300 mm", "H 6 mm", "tb 4 mm", false},
        FitCase{"narrow", Sink(20, 3, 60, 4, 2), kPage, "20 mm", "H 60 mm", "tb 4 mm", true},
        FitCase{"corner", Sink(100, 12, 40, 5, 2), CellRegion{20, 53, 6, 28}, "100 mm", "H 40 mm",
                "tb 5 mm", true},
        FitCase{"tall_region", Sink(63, 7, 25, 6, 3), CellRegion{1, 60, 25, 21}, "63 mm", "H 25 mm",
                "tb 6 mm", true}),
    [](const ::testing::TestParamInfo<FitCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace heatsink::selector
