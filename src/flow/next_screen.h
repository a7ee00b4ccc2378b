// The names of the screens, and the value a screen returns to say which one
// runs next. Screens never call each other: the loop in shell/ runs them.
#pragma once

#include <string>

namespace heatsink {

enum class ScreenId {
  MakerScreen,
  PurposeScreen,
  MainMenu,  // arg: kSelectorDidNotStart after a hand-over that failed
  ExplanationPrompt,
  EquationTutorial,  // its three pages, then the summary
  EquationSummary,
  MethodMenu,
  LoadFirstPrompt,  // arg: method 1-4; continuation: open that form
  MethodForm,       // arg: method 1-4; a new pass of the form
  ResultMenu,       // arg: method 1-4 (4 is the method-D variant)
  CaseStyleMenu,
  InterfaceTableScreen,  // arg: case style 1-6
  OtherCaseStylesScreen,
  FatalErrorReport,  // arg: error number; text: where it arose
  Exit,              // arg: exit status; the system ends
  HandOver,          // the system ends and `selector` starts in its place
};

struct Next {
  ScreenId id = ScreenId::MainMenu;
  int arg = 0;
  std::string text;

  friend bool operator==(const Next&, const Next&) = default;
};

inline Next Go(ScreenId id, int arg = 0) { return Next{id, arg, {}}; }

// The main menu drawn again after `selector` could not start: its notice shows.
inline constexpr int kSelectorDidNotStart = 1;

// A save makes the result menu of the method in use the error handler; the
// handler's screen code is that method's number.
inline int ResultMenuHandlerCode(int method) { return method; }
inline Next HandlerScreen(int code) { return Go(ScreenId::ResultMenu, code); }

}  // namespace heatsink
