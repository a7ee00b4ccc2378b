/*
 * Keeps the colour numbers in force and passes them, packed as one attribute, to the screen model
 * with each text. Drawing changes only that model; the terminal gets it when a key is read or
 * polled, or when Present is called. Colour numbers and cursor positions are checked before they
 * are stored, so a refused call changes nothing.
 */
#include "console/console.h"

#include <cmath>

#include "console/cp437_text.h"
#include "console/number_format.h"
#include "console/run_time_error.h"

namespace heatsink {
namespace {

int RoundHalfEven(double value) {
  // Tested before the cast, because converting a double that int can't hold is undefined
  // behaviour.
  if (!std::isfinite(value) || std::fabs(value) > 1e9)
    throw RunTimeError(error::kIllegalFunctionCall);
  return static_cast<int>(std::nearbyint(value));  // the default rounding mode ties to even
}

void CheckRange(int value, int low, int high) {
  if (value < low || value > high) throw RunTimeError(error::kIllegalFunctionCall);
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

Attr Console::CurrentAttr() const {
  // Foreground 31 becomes colour 15 with blinking on, and background 15 becomes 7. The stored
  // numbers stay as they were set.
  return Attr{static_cast<std::uint8_t>(foreground_ % 16),
              static_cast<std::uint8_t>(background_ % 8), foreground_ >= 16};
}

void Console::ClearScreen() { screen_.Clear(CurrentAttr()); }

void Console::SetColor(int foreground, std::optional<int> background, std::optional<int> border) {
  CheckRange(foreground, 0, 31);
  if (background) CheckRange(*background, 0, 15);
  if (border) CheckRange(*border, 0, 15);
  foreground_ = foreground;
  if (background) background_ = *background;
  if (border) border_ = *border;
}

void Console::MoveCursor(std::optional<double> row, std::optional<double> column) {
  const int r = row ? RoundHalfEven(*row) : screen_.Row();
  // An omitted column in the pending-wrap state keeps column 80.
  const int c = column ? RoundHalfEven(*column) : std::min(screen_.Col(), Screen::kCols);
  CheckRange(r, 1, Screen::kRows);
  CheckRange(c, 1, Screen::kCols);
  screen_.MoveTo(r, c);
}

void Console::Print(std::string_view codes) { screen_.PrintItem(codes, CurrentAttr()); }

void Console::PrintLine(std::string_view codes) {
  Print(codes);
  screen_.LineEnd(CurrentAttr());
}

void Console::Print(std::span<const Piece> pieces) {
  for (const Piece& piece : pieces) {
    // The colour stays in force after its piece, so later pieces without one, and later prints,
    // inherit it.
    if (piece.color) SetColor(*piece.color);
    Print(Cp437(piece.utf8));
  }
}

void Console::PrintLine(std::span<const Piece> pieces) {
  Print(pieces);
  PrintLine();
}

void Console::PrintNumber(float value) { Print(FormatNumber(value) + " "); }

void Console::PutText(std::string_view codes) { screen_.PutText(codes, CurrentAttr()); }

void Console::PlaceCursor(int row, int col) {
  if (col > Screen::kCols) {
    screen_.MoveToPendingWrap(row);
  } else {
    screen_.MoveTo(row, col);
  }
}

Key Console::ReadKeyEvent() {
  terminal_.Present(screen_, cursor_shape_);
  return terminal_.ReadKey();
}

std::uint8_t Console::ReadKey() { return ReadKeyEvent().Character(); }

std::string Console::PollKey() {
  terminal_.Present(screen_, cursor_shape_);
  const std::optional<Key> key = terminal_.PollKey();
  if (!key) return {};
  if (key->IsChar()) return std::string(1, static_cast<char>(key->ch));
  // Built from a list of two characters, since a C string would end at the leading NUL.
  return std::string{'\0', static_cast<char>(key->ScanCode())};
}

// Counts bytes, so text must already be code page 437 codes. A text of 31 codes gives column 24.5,
// which MoveCursor rounds to 24; beyond 78 codes the column rounds below 1 and error 5 is raised.
void Console::CenterText(std::string_view text, double row) {
  const double column = (Screen::kCols - static_cast<double>(text.size())) / 2.0;
  MoveCursor(row, column);
  PrintLine(text);
}

// The result is always one character long; a key without a character gives a NUL, not an empty
// string.
std::string Console::ReadChoiceKey() {
  return std::string(1, static_cast<char>(UpperCase(ReadKey())));
}

void Console::WaitAnyKey() {
  // Waiting blocks instead of polling in a loop: the same keys end it, and
  // an idle program costs no processor time.
  (void)ReadKeyEvent();
}

std::uint8_t UpperCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 32) : code;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCase(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace heatsink
