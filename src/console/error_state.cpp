#include "console/error_state.h"

namespace heatsink {

void PrintErrorTrapLine(Console& console) {
  console.PrintText("YOU ARE IN ", false);
  console.SetColor(color::kBlinkPrompt);
  console.PrintText("ERROR", false);
  console.SetColor(color::kText);
  console.PrintText("..PLEASE REDO", true);
}

void DispatchError(Console& console, ErrorState& errors, const RunTimeError& error,
                   std::string_view location) {
  const int number = error.number();
  if (number == error::kBreak || errors.active() || errors.handler() == HandlerKind::None)
    throw FatalErrorTransfer{number, std::string(location)};
  errors.Activate(number);
  if (errors.handler() == HandlerKind::Screen) {
    errors.End();
    throw ScreenHandlerTransfer{errors.handler_screen()};
  }
  PrintErrorTrapLine(console);
  errors.End();
}

int FatalErrorReport(Console& console, int number, std::string_view location) {
  constexpr int kPauseMs = 300;
  const std::string message(ErrorMessage(number));
  if (number == error::kBreak) {
    console.PrintText(message, false);
  } else {
    console.PrintText("", true);
    console.PrintText(message, false);
    console.PrintText(" in " + std::string(location), false);
  }
  console.PrintText("", true);
  console.PrintText("", true);
  console.PrintText("Hit any key to return to system", false);
  console.Present();
  console.Pause(kPauseMs);  // a key already on its way does not dismiss the report unseen
  console.DiscardTypeAhead();
  console.WaitAnyKey();
  console.PrintText("", true);
  return 1;
}

}  // namespace heatsink
