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
Rgb Xterm256Colour(int index);
// The entry from 16 up nearest to a PC colour (the first 16 are themed by
// every terminal, so they are never taken).
int NearestXterm256(int pc_colour);

}  // namespace heatsink
