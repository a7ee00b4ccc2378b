/*
 * Turns xterm palette numbers from 16 up into RGB by arithmetic, and finds the one nearest a PC
 * colour by trying them all for the least squared distance.
 */
#include "terminal/pc_palette.h"

namespace heatsink {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

Rgb Xterm256Colour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  // The cube index is a three-digit number in base 6, red first: entry 130 gives 114, digits 3, 1,
  // 0, so (175, 95, 0).
  return {static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 36)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)]),
          static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(cube % 6)])};
}

int NearestXterm256(int pc_colour) {
  const Rgb& want = kPcPalette[static_cast<std::size_t>(pc_colour)];
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (Distance(Xterm256Colour(index), want) < Distance(Xterm256Colour(best), want)) best = index;
  return best;
}

}  // namespace heatsink
