#include "terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "terminal/frame_painter.h"

namespace heatsink {
namespace {

// xterm's line-drawing set, as its terminfo description gives it.
const LineDrawing kXtermLines{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
                              "\x1b(B", ""};

// ISO-8859-1's glyphs of code page 437 (as the locale module finds them).
std::array<std::string, 256> Latin1Glyphs() {
  std::array<std::string, 256> native;
  const std::vector<std::pair<int, char>> latin1 = {{130, '\xe9'}, {248, '\xb0'}, {171, '\xbd'},
                                                    {241, '\xb1'}, {230, '\xb5'}, {164, '\xf1'}};
  for (const auto& [code, byte] : latin1)
    native[static_cast<std::size_t>(code)] = std::string(1, byte);
  return native;
}

TEST(GlyphSetTest, Utf8WritesEveryCodePageGlyph) {
  const GlyphSet utf8;
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(utf8.Bytes(static_cast<std::uint8_t>(code)),
              kCp437Utf8[static_cast<std::size_t>(code)]);
  EXPECT_FALSE(utf8.UsesLineDrawing());
}

// The set's own glyph first, then the terminal's line drawing, then the
// stand-in; each one byte, one cell.
TEST(GlyphSetTest, LegacySetTakesItsOwnGlyphThenLineDrawingThenAStandIn) {
  struct Case {
    int code;
    std::string with_lines;  // Latin-1 and xterm's line drawing
    bool drawn;
    std::string ascii;  // neither: ASCII alone (LANG=C, no acsc)
  };
  const std::vector<Case> cases = {
      {'A', "A", false, "A"},    {130, "\xe9", false, "e"},  // é
      {248, "\xb0", false, "o"},                             // °, which ACS has too
      {196, "q", true, "-"},     {205, "q", true, "-"},      // ─ ═
      {179, "x", true, "|"},     {186, "x", true, "|"},      // │ ║
      {201, "l", true, "+"},     {188, "j", true, "+"},      // ╔ ╝
      {197, "n", true, "+"},     {176, "a", true, "#"},      // ┼ ░
      {219, "#", false, "#"},                                // █: not in xterm's acsc
      {223, "#", false, "#"},    {220, "#", false, "#"},     // ▀ ▄
      {233, "0", false, "0"},                                // Θ, as in R0sa
      {243, "y", true, "<"},     {242, "z", true, ">"},      // ≤ ≥
      {24, "^", false, "^"},     {0, " ", false, " "},       // ↑ (not in acsc), filler
      {255, " ", false, " "},    {127, "^", false, "^"},     // no-break space, ⌂
  };
  const GlyphSet latin1(Latin1Glyphs(), kXtermLines);
  const GlyphSet ascii({}, LineDrawing{});
  for (const Case& c : cases) {
    const auto code = static_cast<std::uint8_t>(c.code);
    EXPECT_EQ(latin1.Bytes(code), c.with_lines) << c.code;
    EXPECT_EQ(latin1.InLineDrawing(code), c.drawn) << c.code;
    EXPECT_EQ(ascii.Bytes(code), c.ascii) << c.code;
    EXPECT_FALSE(ascii.InLineDrawing(code)) << c.code;
  }
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(ascii.Bytes(c).size(), 1u) << code;
    EXPECT_GE(static_cast<unsigned char>(ascii.Bytes(c)[0]), 0x20) << code;
    EXPECT_LT(static_cast<unsigned char>(ascii.Bytes(c)[0]), 0x7f) << code;
  }
}

// Box glyphs go inside smacs ... rmacs, entered once for a run and left
// before other text; the restore leaves the set too.
TEST(GlyphSetTest, PainterEntersAndLeavesTheLineDrawingSet) {
  FramePainter painter(CursorDialect::kDecscusr,
                       TerminalCaps{true, true, kXtermLines, ColourMode::kAnsi16, false});
  painter.SetWindowSize(80, 25);
  painter.SetGlyphs(GlyphSet(Latin1Glyphs(), kXtermLines));
  Screen screen;
  screen.Clear({7, 0, false});
  painter.Paint(screen, CursorShape::Hidden);
  const Attr attr{7, 0, false};
  screen.MoveTo(3, 1);
  screen.PutText("\xc9\xcd\xcd\xbb", attr);  // ╔══╗
  screen.PutText("A\x82\xf8", attr);         // A é °
  const std::string bytes = painter.Paint(screen, CursorShape::Hidden);
  EXPECT_TRUE(bytes.ends_with("\x1b(0lqqk\x1b(BA\xe9\xb0")) << bytes;
  screen.Set(3, 9, Cell{205, attr});
  EXPECT_EQ(painter.Paint(screen, CursorShape::Hidden), " \x1b(0q");  // the blank written again
  EXPECT_EQ(painter.LineDrawingExit(), "\x1b(B");
  // After Invalidate the set in force is not known: the first glyph says it.
  painter.Invalidate();
  const std::string again = painter.Paint(screen, CursorShape::Hidden);
  EXPECT_NE(again.find("\x1b(0lqqk\x1b(BA\xe9\xb0 \x1b(0q"), std::string::npos) << again;
}

}  // namespace
}  // namespace heatsink
