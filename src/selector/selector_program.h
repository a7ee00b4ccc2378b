// selector's screen loop: runs one screen after another until one ends the
// program, and turns errors that reach it into the fatal report.
#pragma once

#include "selector/selector_session.h"

namespace heatsink::selector {

struct SelectorEnding {
  enum class Kind { kExit, kBackToCalculator };
  Kind kind = Kind::kExit;
  int exit_status = 0;
};

SelectorNext RunSelectorScreen(SelectorSession& session, const SelectorNext& next);
SelectorEnding RunSelectorScreens(SelectorSession& session,
                                  SelectorNext first = GoTo(SelectorScreen::kTitle));

}  // namespace heatsink::selector
