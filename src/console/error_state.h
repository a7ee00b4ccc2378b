// The error model: the handler in force, the active error, and the one
// helper through which screens run their numbered steps, so that a failing
// step stops where it failed and its error goes to the handler in force.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/run_time_error.h"

namespace heatsink {

enum class HandlerKind { None, Trap, Screen };

class ErrorState {
 public:
  HandlerKind handler() const { return handler_; }
  // The screen a Screen handler names; its meaning belongs to the screens.
  int handler_screen() const { return handler_screen_; }
  bool active() const { return active_; }
  int last_error() const { return last_error_; }

  void SetErrorTrap() { handler_ = HandlerKind::Trap; }
  void SetScreenHandler(int screen) {
    handler_ = HandlerKind::Screen;
    handler_screen_ = screen;
  }
  void Activate(int number) {
    active_ = true;
    last_error_ = number;
  }
  void End() {
    active_ = false;
    last_error_ = 0;
  }

 private:
  HandlerKind handler_ = HandlerKind::None;
  int handler_screen_ = 0;
  bool active_ = false;
  int last_error_ = 0;
};

// Thrown to the screen loop when the handler in force is a screen: the loop
// runs that screen next. The stack unwinds to the loop, so nothing piles up.
class ScreenHandlerTransfer : public std::runtime_error {
 public:
  explicit ScreenHandlerTransfer(int handler_screen)
      : std::runtime_error("error taken by a screen handler"), screen(handler_screen) {}
  int screen;  // the handler's screen code, as ErrorState holds it
};

// Thrown to the screen loop when an error can be taken by no handler: the
// loop shows the fatal report, which ends the system.
class FatalErrorTransfer : public std::runtime_error {
 public:
  FatalErrorTransfer(int error_number, std::string where)
      : std::runtime_error(std::string(ErrorMessage(error_number)) + " in " + where),
        number(error_number),
        location(std::move(where)) {}
  int number;            // error::kBreak for the break
  std::string location;  // where in the system it arose
};

// The one-line notice: "YOU ARE IN ", a blinking "ERROR", "..PLEASE REDO".
void PrintErrorTrapLine(Console& console);

// Takes a raised error: prints the ErrorTrap line and returns (the screen
// goes on with its next step), or throws one of the transfers above.
void DispatchError(Console& console, ErrorState& errors, const RunTimeError& error,
                   std::string_view location);

// Runs numbered steps for one screen: Run(step) returns when the step is
// done or the ErrorTrap took its error.
class Steps {
 public:
  Steps(Console& console, ErrorState& errors, std::string_view location)
      : console_(console), errors_(errors), location_(location) {}

  template <typename Step>
  void Run(Step&& step) {
    try {
      step();
    } catch (const RunTimeError& error) {
      DispatchError(console_, errors_, error, location_);
    }
  }

 private:
  Console& console_;
  ErrorState& errors_;
  std::string_view location_;
};

// The report that ends the system: the message, the location suffix,
// "Hit any key to return to system", a key. Returns the exit status.
int FatalErrorReport(Console& console, int number, std::string_view location);

}  // namespace heatsink
