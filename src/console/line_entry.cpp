#include "console/line_entry.h"

#include <vector>

#include "console/line_editor.h"
#include "console/run_time_error.h"

namespace heatsink {
namespace {

// Keeps the typed line on the screen in step with the editor. The line is
// rewritten from its first cell after every key, by the character rules, so
// a line that runs past column 80 goes on (and scrolls) like printed text.
class LineView {
 public:
  explicit LineView(Console& console)
      : console_(console),
        screen_(console.screen()),
        start_row_(screen_.Row()),
        start_col_(screen_.Col()) {}
  // The screen is only read here; every change goes through the console.

  void Show(const LineEditor& editor) {
    const std::string& text = editor.text();
    const std::size_t cells = std::max(text.size(), shown_);
    positions_.clear();
    scrolls_at_.clear();
    console_.PlaceCursor(start_row_, start_col_);
    for (std::size_t i = 0; i < cells; ++i) {
      if (screen_.PendingWrap()) console_.PrintLine();
      positions_.push_back({screen_.Row(), screen_.Col()});
      scrolls_at_.push_back(screen_.ScrollCount());
      console_.PutText(i < text.size() ? text.substr(i, 1) : " ");
    }
    // Earlier positions moved up with every scroll made after them.
    for (std::size_t i = 0; i < positions_.size(); ++i)
      positions_[i].row -= static_cast<int>(screen_.ScrollCount() - scrolls_at_[i]);
    if (!positions_.empty()) {
      start_row_ = positions_[0].row;
      start_col_ = positions_[0].col;
    }
    shown_ = text.size();
    PlaceCursor(editor.cursor(), text.size());
    console_.SetCursorShape(editor.insert_mode() ? CursorShape::HalfBlock : CursorShape::Underline);
  }

  // Leaves the print position behind the last character of the line.
  void Finish(const LineEditor& editor) {
    PlaceCursor(editor.text().size(), editor.text().size());
    console_.SetCursorShape(CursorShape::Hidden);
  }

 private:
  struct Position {
    int row;
    int col;
  };

  void PlaceCursor(std::size_t index, std::size_t length) {
    if (index < positions_.size() && index < length) {
      console_.PlaceCursor(positions_[index].row, positions_[index].col);
    } else if (length == 0) {
      console_.PlaceCursor(start_row_, start_col_);
    } else {
      // Behind the last character: after column 80 that is the pending-wrap state.
      const Position last = positions_[length - 1];
      console_.PlaceCursor(last.row, last.col + 1);
    }
  }

  Console& console_;
  const Screen& screen_;
  int start_row_;
  int start_col_;
  std::size_t shown_ = 0;
  std::vector<Position> positions_;
  std::vector<std::uint64_t> scrolls_at_;
};

std::string ReadLine(Console& console) {
  LineEditor editor;
  LineView view(console);
  view.Show(editor);
  for (;;) {
    const Key key = console.ReadKeyEvent();
    switch (editor.Apply(key)) {
      case LineEditor::Outcome::Accepted:
        view.Finish(editor);
        console.PrintLine();
        return editor.text();
      case LineEditor::Outcome::Break: view.Finish(editor); throw RunTimeError(error::kBreak);
      case LineEditor::Outcome::Bell: console.Bell(); break;
      case LineEditor::Outcome::Edited: view.Show(editor); break;
      case LineEditor::Outcome::Ignored: break;
    }
  }
}

}  // namespace

std::string LineEntry(Console& console, std::string_view prompt) {
  for (;;) {
    // The prompt and "? " go straight on at the cursor, without the fit rule.
    console.PutText(prompt);
    console.PutText("? ");
    const std::string line = ReadLine(console);
    if (std::optional<std::string> item = TakeItem(line)) return *std::move(item);
    console.PrintLine();
    console.PrintLine("Redo from start");
  }
}

}  // namespace heatsink
