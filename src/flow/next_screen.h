// The names of the screens, and the value a screen returns to say which one
// runs next. Screens never call each other: the loop in shell/ runs them.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "flow/case_style.h"
#include "flow/method.h"

namespace heatsink {

enum class ScreenId {
  MakerScreen,
  PurposeScreen,
  MainMenu,  // MainMenuNotice::SelectorDidNotStart after a hand-over that failed
  ExplanationPrompt,
  EquationTutorial,  // its three pages, then the summary
  EquationSummary,
  MethodMenu,
  LoadFirstPrompt,  // Method; continuation: open that form
  MethodForm,       // Method; a new pass of the form
  ResultMenu,       // Method (D is the method-D variant)
  CaseStyleMenu,
  InterfaceTableScreen,  // CaseStyle
  OtherCaseStylesScreen,
  FatalErrorReport,  // ErrorNumber; text: where it arose
  Exit,              // ExitStatus; the system ends
  HandOver,          // the system ends and `selector` starts in its place
};

// The status the program ends with.
struct ExitStatus {
  int value = 0;
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

// The number of the run-time error the fatal report shows.
struct ErrorNumber {
  int value = 0;
  friend bool operator==(const ErrorNumber&, const ErrorNumber&) = default;
};

// What the main menu shows besides its options.
enum class MainMenuNotice { None, SelectorDidNotStart };

// What a screen is entered with; most screens take nothing (monostate).
using ScreenPayload =
    std::variant<std::monostate, Method, CaseStyle, ExitStatus, ErrorNumber, MainMenuNotice>;

struct Next {
  ScreenId id = ScreenId::MainMenu;
  ScreenPayload payload;
  std::string text;

  // The payload when it is of type T, else nothing.
  template <typename T>
  std::optional<T> Payload() const {
    if (const T* held = std::get_if<T>(&payload)) return *held;
    return std::nullopt;
  }

  friend bool operator==(const Next&, const Next&) = default;
};

inline Next Go(ScreenId id, ScreenPayload payload = {}) { return Next{id, payload, {}}; }

// The main menu drawn again after `selector` could not start: its notice shows.
inline constexpr MainMenuNotice kSelectorDidNotStart = MainMenuNotice::SelectorDidNotStart;

// A save makes the result menu of the method in use the error handler. The
// error state holds a plain screen code: the method's number.
// A code that names no method gives the result menu without one, which the
// loop turns into the method menu.
inline int ResultMenuHandlerCode(Method method) { return MethodNumber(method); }
inline Next HandlerScreen(int code) {
  if (const std::optional<Method> method = MethodFromNumber(code))
    return Go(ScreenId::ResultMenu, *method);
  return Go(ScreenId::ResultMenu);
}

}  // namespace heatsink
