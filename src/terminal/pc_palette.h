// The PC's own sixteen text colours, and how a terminal is given them: as
// direct colour (24-bit RGB), as the nearest of the xterm 256-colour
// palette's cube and grey entries, or as the ANSI colours it themes itself.
#pragma once

#include <array>
#include <cstdint>

namespace heatsink {

enum class ColourMode { kAnsi16, kIndexed256, kDirect };

struct Rgb {
  std::uint8_t r, g, b;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The ANSI colour number of each of the PC's first eight colours: the PC
// orders them blue-green-red, ANSI red-green-blue, so colour 1 is blue in
// one and red in the other (and the bright eight are these plus 8). The map
// is its own inverse: it also gives the PC colour of an ANSI number.
inline constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// By PC colour number, as the web edition paints them.
inline constexpr std::array<Rgb, 16> kPcPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xaa},
    {0x00, 0xaa, 0x00},
    {0x00, 0xaa, 0xaa},
    {0xaa, 0x00, 0x00},
    {0xaa, 0x00, 0xaa},
    {0xaa, 0x55, 0x00},
    {0xaa, 0xaa, 0xaa},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xff},
    {0x55, 0xff, 0x55},
    {0x55, 0xff, 0xff},
    {0xff, 0x55, 0x55},
    {0xff, 0x55, 0xff},
    {0xff, 0xff, 0x55},
    {0xff, 0xff, 0xff},
}};

// The colour of an xterm 256-colour palette entry from 16 up: the 6x6x6
// cube, then 24 greys.
constexpr Rgb Xterm256Colour(int index) {
  constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

// The entry from 16 up nearest to a PC colour (the first 16 are themed by
// every terminal, so they are never taken); the lowest of equals.
constexpr int NearestXterm256(int pc_colour) {
  const Rgb& want = kPcPalette[static_cast<std::size_t>(pc_colour)];
  const auto distance = [&want](const Rgb& c) {
    const int dr = c.r - want.r;
    const int dg = c.g - want.g;
    const int db = c.b - want.b;
    return dr * dr + dg * dg + db * db;
  };
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (distance(Xterm256Colour(index)) < distance(Xterm256Colour(best))) best = index;
  return best;
}

// NearestXterm256 of each PC colour, worked out by the compiler.
inline constexpr std::array<int, 16> kNearestXterm256 = [] {
  std::array<int, 16> table{};
  for (int c = 0; c < 16; ++c) table[static_cast<std::size_t>(c)] = NearestXterm256(c);
  return table;
}();

}  // namespace heatsink
