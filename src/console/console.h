// The one text console of the system: the screen model, the colour numbers
// in force and the key reads. Screens draw only through it; it presents the
// model to the terminal just before it waits for a key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/colors.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace heatsink {

// A piece of constant screen text: UTF-8, printed as code page 437 in its
// colours as one item.
struct Piece {
  std::string_view utf8;
  std::optional<ColorSetting> color = std::nullopt;  // none: the colours in force
};

class Console {
 public:
  explicit Console(Terminal& terminal);

  void ClearScreen();
  // Foreground 0-31 (16 and above blink), background 0-15 (8-15 show as
  // 0-7), border 0-15; an omitted number keeps its value. Else error 5.
  void SetColor(int foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt);
  // One of the named colour settings.
  void SetColor(const ColorSetting& setting) {
    SetColor(setting.foreground, setting.background, setting.border);
  }
  // Real arguments are rounded to the nearest whole number, halves to even.
  // Row 1-25, column 1-80, else error 5. Ends the pending-wrap state.
  void MoveCursor(std::optional<double> row, std::optional<double> column);
  // codes are code page 437; they are printed as one item. PrintLine ends
  // the line after it (an empty text gives a bare line end).
  void Print(std::string_view codes);
  void PrintLine(std::string_view codes = {});
  // Pieces, each one item in its colours; PrintLine ends the line after them.
  void Print(std::span<const Piece> pieces);
  void PrintLine(std::span<const Piece> pieces);
  void Print(std::initializer_list<Piece> pieces) {
    Print(std::span(pieces.begin(), pieces.size()));
  }
  void PrintLine(std::initializer_list<Piece> pieces) {
    PrintLine(std::span(pieces.begin(), pieces.size()));
  }
  // The display form of the value and one blank, as one item.
  void PrintNumber(float value);
  int CursorRow() const { return screen_.CursorRow(); }

  // One character, not shown; 0 for a key without one.
  std::uint8_t ReadKey();
  // Empty when no key waits; else the character, or 0 and the scan code.
  std::string PollKey();
  // The whole key, for the line editor.
  Key ReadKeyEvent();

  void CenterText(std::string_view text, double row);
  // ReadKey, upper-cased (only a-z change).
  std::string ReadChoiceKey();
  void WaitAnyKey();

  // For line entry, which keeps its line on the screen by the character
  // rules: characters written one after another without the fit rule, and
  // the cursor put back at a cell, or behind column 80 of a row (column
  // Screen::kCols + 1, the pending-wrap state). Arguments must be in range.
  void PutText(std::string_view codes);
  void PlaceCursor(int row, int col);

  // For the line editor and the fatal report.
  void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }
  void Bell() { terminal_.Bell(); }
  void Pause(int milliseconds) { terminal_.Pause(milliseconds); }
  void DiscardTypeAhead() { terminal_.DiscardTypeAhead(); }
  // Shows the model now (before the program ends or hands over).
  void Present() { terminal_.Present(screen_, cursor_shape_); }

  Attr CurrentAttr() const;
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int Border() const { return border_; }
  const Screen& screen() const { return screen_; }

 private:
  Terminal& terminal_;
  Screen screen_;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  CursorShape cursor_shape_ = CursorShape::Hidden;
};

// Upper-casing of the system: only a-z change.
std::uint8_t UpperCase(std::uint8_t code);
std::string UpperCase(std::string_view text);

}  // namespace heatsink
