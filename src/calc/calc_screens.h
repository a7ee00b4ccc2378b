// The screens of the calculation subsystem, as the screen loop runs them.
#pragma once

#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

Next MethodMenu(Session& session);
Next LoadFirstPrompt(Session& session, int method);
Next MethodForm(Session& session, int method);
Next ResultMenu(Session& session, int method);

}  // namespace heatsink
