/*
 * Runs the program as a chain of screens: each screen returns a Next naming its successor and any
 * data for it, and RunProgram feeds that back into RunScreen until it names an exit or a
 * hand-over. Payloads are unpacked on the way, with a fallback where one is absent. Exceptions
 * that leave a screen are turned into a Next as well, so the loop goes on with a handler's screen
 * or the fatal report.
 */
#include "shell/program.h"

#include <optional>

#include "calc/calc_screens.h"
#include "interface/interface_screens.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

// The switch has no default, so a compiler can warn when a new ScreenId lacks a name. The return
// behind it serves values outside the enumeration.
std::string_view ScreenName(ScreenId id) {
  switch (id) {
    case ScreenId::MakerScreen: return "maker screen";
    case ScreenId::PurposeScreen: return "purpose screen";
    case ScreenId::MainMenu: return "main menu";
    case ScreenId::ExplanationPrompt: return "explanation prompt";
    case ScreenId::EquationTutorial: return "equation tutorial";
    case ScreenId::EquationSummary: return "equation summary";
    case ScreenId::MethodMenu: return "method menu";
    case ScreenId::LoadFirstPrompt: return "load-first prompt";
    case ScreenId::MethodForm: return "method form";
    case ScreenId::ResultMenu: return "result menu";
    case ScreenId::CaseStyleMenu: return "case style menu";
    case ScreenId::InterfaceTableScreen: return "interface table";
    case ScreenId::OtherCaseStylesScreen: return "other case styles";
    case ScreenId::FatalErrorReport: return "error report";
    case ScreenId::Exit: return "exit";
    case ScreenId::HandOver: return "hand-over";
  }
  return "program";
}

// The screens of one method; without a method they go back to the method menu.
Next RunMethodScreen(Session& session, const Next& next, Next (*screen)(Session&, Method)) {
  const std::optional<Method> method = next.Payload<Method>();
  if (!method) return Go(ScreenId::MethodMenu);
  return screen(session, *method);
}

// A table of one case style; without one, the method menu.
Next RunTableScreen(Session& session, const Next& next) {
  const std::optional<CaseStyle> style = next.Payload<CaseStyle>();
  if (!style) return Go(ScreenId::MethodMenu);
  return InterfaceTableScreen(session, *style);
}

// The report ends the system with the status it gives.
Next RunFatalErrorReport(Session& session, const Next& next) {
  const ErrorNumber number = next.Payload<ErrorNumber>().value_or(ErrorNumber{});
  // The report is shown while the argument for Go is being built, so the user has seen it before
  // the Exit step exists.
  return Go(ScreenId::Exit, ExitStatus{FatalErrorReport(session.console, number.value, next.text)});
}

}  // namespace

Next RunScreen(Session& session, const Next& next) {
  switch (next.id) {
    case ScreenId::MakerScreen: return MakerScreen(session);
    case ScreenId::PurposeScreen: return PurposeScreen(session);
    case ScreenId::MainMenu:
      return MainMenu(session, next.Payload<MainMenuNotice>().value_or(MainMenuNotice::None));
    case ScreenId::ExplanationPrompt: return ExplanationPrompt(session);
    case ScreenId::EquationTutorial: return EquationTutorial(session);
    case ScreenId::EquationSummary: return EquationSummary(session);
    case ScreenId::MethodMenu: return MethodMenu(session, next.text);
    case ScreenId::LoadFirstPrompt: return RunMethodScreen(session, next, LoadFirstPrompt);
    case ScreenId::MethodForm: return RunMethodScreen(session, next, MethodForm);
    case ScreenId::ResultMenu: return RunMethodScreen(session, next, ResultMenu);
    case ScreenId::CaseStyleMenu: return CaseStyleMenu(session);
    case ScreenId::InterfaceTableScreen: return RunTableScreen(session, next);
    case ScreenId::OtherCaseStylesScreen: return OtherCaseStylesScreen(session);
    case ScreenId::FatalErrorReport: return RunFatalErrorReport(session, next);
    case ScreenId::Exit:
    // These two are endings, not screens. They come back unchanged for RunProgram to act on.
    case ScreenId::HandOver: break;
  }
  return next;
}

Ending RunProgram(Session& session, Next first, const std::function<void(const Next&)>& on_screen) {
  // Starting at the maker screen goes through ProgramStart, which prepares colours and labels and
  // then names the maker screen itself. Any other first screen skips that, as when main returns to
  // the main menu after a failed hand-over. This call is outside the try block, so an error in it
  // leaves RunProgram.
  Next next = first.id == ScreenId::MakerScreen ? ProgramStart(session) : std::move(first);
  for (;;) {
    if (next.id == ScreenId::Exit)
      return {Ending::Kind::Exit, next.Payload<ExitStatus>().value_or(ExitStatus{}).value};
    // Both endings are tested before on_screen is called, so the observer does not see them. If
    // first is already an ending, no screen runs.
    if (next.id == ScreenId::HandOver) return {Ending::Kind::HandOver, 0};
    if (on_screen) on_screen(next);
    try {
      // When a screen throws, the assignment does not take place and next still names that screen.
      // The last handler relies on this: an error in the method menu is reported with the location
      // "method menu".
      next = RunScreen(session, next);
    } catch (const ScreenHandlerTransfer& transfer) {
      next = HandlerScreen(transfer.screen);
    } catch (const FatalErrorTransfer& fatal) {
      next = Next{ScreenId::FatalErrorReport, ErrorNumber{fatal.number}, fatal.location};
    } catch (const RunTimeError& error) {
      // Raised outside any step: no handler can take it.
      next = Next{ScreenId::FatalErrorReport, ErrorNumber{error.number()},
                  std::string(ScreenName(next.id))};
    }
  }
}

}  // namespace heatsink
