/*
 * Writes kept frames as text and parses them back into screens; the two functions mirror each
 * other, so a change of layout has to be made in both. The reader is strict: the first malformed
 * header, row or cell drops the frames already read and returns an empty list with a reason. An
 * empty file also gives an empty list but leaves *error untouched.
 */
#include "frame_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace heatsink::bench {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Takes lowercase digits only, as the writer emits them; anything else gives -1.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool WriteFrameFile(const std::string& path, const std::vector<KeptFrame>& frames) {
  std::ofstream out(path, std::ios::binary);
  for (const KeptFrame& frame : frames) {
    out << "frame " << static_cast<int>(frame.cursor) << ' ' << frame.screen.Row() << ' '
        << frame.screen.Col() << '\n';
    for (int row = 1; row <= Screen::kRows; ++row) {
      std::string line;
      for (int col = 1; col <= Screen::kCols; ++col) {
        const Cell& cell = frame.screen.At(row, col);
        // Blinking colour 7 on 1 gives 7 | 0x10 | 0x80 = 0x97, so an "A" (0x41) is written as
        // "4197".
        const int attr = cell.attr.fg | cell.attr.bg << 4 | (cell.attr.blink ? 0x80 : 0);
        line += kHex[cell.ch >> 4];
        line += kHex[cell.ch & 15];
        line += kHex[attr >> 4];
        line += kHex[attr & 15];
      }
      out << line << '\n';
    }
  }
  // A failed open or write sticks in the stream's state, so one test after the loop covers them.
  return static_cast<bool>(out);
}

std::vector<KeptFrame> ReadFrameFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return {};
  }
  std::vector<KeptFrame> frames;
  std::string header;
  while (std::getline(in, header)) {
    std::istringstream fields(header);
    std::string word;
    int cursor = 0;
    int cursor_row = 0;
    int cursor_col = 0;
    // The cursor number is checked before its cast to CursorShape; column 81 is let through
    // because it marks a pending wrap.
    if (!(fields >> word >> cursor >> cursor_row >> cursor_col) || word != "frame" || cursor < 0 ||
        cursor > 2 || cursor_row < 1 || cursor_row > Screen::kRows || cursor_col < 1 ||
        cursor_col > Screen::kCols + 1) {
      *error = "bad frame header: " + header;
      return {};
    }
    KeptFrame frame;
    frame.cursor = static_cast<CursorShape>(cursor);
    for (int row = 1; row <= Screen::kRows; ++row) {
      std::string line;
      if (!std::getline(in, line) || line.size() != 4 * Screen::kCols) {
        *error = "short frame row";
        return {};
      }
      for (int col = 1; col <= Screen::kCols; ++col) {
        int digits[4];
        for (int i = 0; i < 4; ++i) {
          digits[i] = HexValue(line[static_cast<std::size_t>(4 * (col - 1) + i)]);
          if (digits[i] < 0) {
            *error = "bad cell";
            return {};
          }
        }
        const int attr = digits[2] << 4 | digits[3];
        // Undoes the packing: 0x97 gives foreground 7, background 9 & 7 = 1, and blink from the
        // top bit.
        frame.screen.Set(
            row, col,
            Cell{static_cast<std::uint8_t>(digits[0] << 4 | digits[1]),
                 Attr{static_cast<std::uint8_t>(attr & 15),
                      static_cast<std::uint8_t>((attr >> 4) & 7), (attr & 0x80) != 0}});
      }
    }
    if (cursor_col > Screen::kCols) {
      frame.screen.MoveToPendingWrap(cursor_row);
    } else {
      frame.screen.MoveTo(cursor_row, cursor_col);
    }
    frames.push_back(frame);
  }
  return frames;
}

}  // namespace heatsink::bench
