/*
 * Maps a key to the scan code reported for it, with 0 for a character key and 0xFF where no case
 * gives a code.
 */
#include "console/key.h"

namespace heatsink {

std::uint8_t Key::ScanCode() const {
  switch (kind) {
    case KeyKind::Char: return 0;
    case KeyKind::Up: return 72;
    case KeyKind::Down: return 80;
    case KeyKind::Left: return 75;
    case KeyKind::Right: return 77;
    case KeyKind::Home: return 71;
    case KeyKind::End: return 79;
    case KeyKind::PageUp: return 73;
    case KeyKind::PageDown: return 81;
    case KeyKind::Insert: return 82;
    case KeyKind::Delete: return 83;
    case KeyKind::CtrlLeft: return 115;
    case KeyKind::CtrlRight: return 116;
    case KeyKind::CtrlHome: return 119;
    case KeyKind::CtrlEnd: return 117;
    case KeyKind::Function:
      // F1 to F10 run on from 59 to 68; 11 gives 133 and any other number 134.
      if (ch >= 1 && ch <= 10) return static_cast<std::uint8_t>(58 + ch);
      return ch == 11 ? 133 : 134;
    case KeyKind::Alt: {
      // Alt+letter scan codes follow the keyboard rows.
      static constexpr char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
      // The index in kRows plus 16 is the code, so the zero bytes hold the gaps between rows: A at
      // index 14 gives 30, Z at 28 gives 44.
      for (int i = 0; i < static_cast<int>(sizeof kRows); ++i)
        if (kRows[i] != 0 && kRows[i] == static_cast<char>(ch))
          return static_cast<std::uint8_t>(16 + i);
      if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(120 + ch - '1');
      if (ch == '0') return 129;
      return 0xFF;
    }
    case KeyKind::Unknown: return 0xFF;
  }
  return 0xFF;
}

}  // namespace heatsink
