/*
 * Runs the full-screen program as a loop over screens. Each screen returns the next one to show,
 * with its text and payload, and that value is the only state the loop carries besides the
 * session. Two ids have no screen: they end the loop and become the ending handed to the caller.
 * Errors thrown by a screen become the fatal report, whose result is the exit status.
 */
#include "selector/selector_program.h"

#include "console/error_state.h"
#include "selector/selector_screens.h"

namespace heatsink::selector {
namespace {

std::string_view ScreenName(SelectorScreen id) {
  switch (id) {
    case SelectorScreen::kTitle: return "title screen";
    case SelectorScreen::kForm: return "requirement form";
    case SelectorScreen::kList: return "candidate list";
    case SelectorScreen::kCandidate: return "candidate page";
    case SelectorScreen::kExit: return "exit";
    case SelectorScreen::kBackToCalculator: return "hand-over";
  }
  return "program";
}

}  // namespace

// A missing payload falls back to a default-constructed one. The two ending ids come back
// unchanged.
SelectorNext RunSelectorScreen(SelectorSession& session, const SelectorNext& next) {
  switch (next.id) {
    case SelectorScreen::kTitle: return TitleScreen(session);
    case SelectorScreen::kForm: return RequirementForm(session, next.text);
    case SelectorScreen::kList:
      return CandidateList(session, next.Payload<ListPage>().value_or(ListPage{}), next.text);
    case SelectorScreen::kCandidate:
      return CandidatePage(session, next.Payload<CandidateIndex>().value_or(CandidateIndex{}));
    case SelectorScreen::kExit:
    case SelectorScreen::kBackToCalculator: break;
  }
  return next;
}

SelectorEnding RunSelectorScreens(SelectorSession& session, SelectorNext first) {
  SelectorNext next = std::move(first);
  for (;;) {
    if (next.id == SelectorScreen::kExit)
      return {SelectorEnding::Kind::kExit, next.Payload<ExitStatus>().value_or(ExitStatus{}).value};
    if (next.id == SelectorScreen::kBackToCalculator)
      return {SelectorEnding::Kind::kBackToCalculator, 0};
    // Stays -1 while no error was caught, so the report below runs just for errors.
    int fatal = -1;
    std::string where;
    try {
      // When the screen throws, the assignment never happens, so next.id still names the screen
      // that failed.
      next = RunSelectorScreen(session, next);
    } catch (const FatalErrorTransfer& transfer) {
      fatal = transfer.number;
      where = transfer.location;
    } catch (const RunTimeError& error) {
      fatal = error.number();
      where = ScreenName(next.id);
    }
    // No screen of selector sets a screen handler, so an error no trap
    // takes ends the program, as the calculator's report does.
    if (fatal >= 0)
      next =
          GoTo(SelectorScreen::kExit, ExitStatus{FatalErrorReport(session.console, fatal, where)});
  }
}

}  // namespace heatsink::selector
