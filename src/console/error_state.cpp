/*
 * Decides what becomes of an error raised in a screen's step: a printed notice and a normal
 * return, a jump to a handler screen, or the fatal report. Both jumps are exceptions.
 */
#include "console/error_state.h"

namespace heatsink {

void PrintErrorTrapLine(Console& console) {
  console.PrintLine(
      {{"YOU ARE IN "}, {"ERROR", color::kBlinkPrompt}, {"..PLEASE REDO", color::kText}});
}

void DispatchError(Console& console, ErrorState& errors, const RunTimeError& error,
                   std::string_view location) {
  const int number = error.number();
  // Tested before Activate, so active() here means an earlier error is still being handled.
  if (number == error::kBreak || errors.active() || errors.handler() == HandlerKind::None)
    throw FatalErrorTransfer{number, std::string(location)};
  errors.Activate(number);
  if (errors.handler() == HandlerKind::Screen) {
    // Ended before the throw; otherwise the handler screen's first own error would find one active
    // and be fatal.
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
    console.Print(message);
  } else {
    console.PrintLine();
    console.Print(message);
    console.Print(" in " + std::string(location));
  }
  console.PrintLine();
  console.PrintLine();
  console.Print("Hit any key to return to system");
  console.Present();
  console.Pause(kPauseMs);  // a key already on its way does not dismiss the report unseen
  console.DiscardTypeAhead();
  console.WaitAnyKey();
  console.PrintLine();
  return 1;
}

}  // namespace heatsink
