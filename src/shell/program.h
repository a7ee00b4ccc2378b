// The screen loop: runs one screen after another, each returning the next,
// until one ends the system. Errors that reach it become the fatal report.
#pragma once

#include <functional>

#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

struct Ending {
  enum class Kind { Exit, HandOver };
  Kind kind = Kind::Exit;
  int exit_status = 0;
};

// Runs one screen.
Next RunScreen(Session& session, const Next& next);

// Runs screens from first (the start of the system unless told otherwise).
// on_screen, when given, sees every screen just before it runs.
Ending RunProgram(Session& session, Next first = Go(ScreenId::MakerScreen),
                  const std::function<void(const Next&)>& on_screen = {});

}  // namespace heatsink
