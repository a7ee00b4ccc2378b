// The screens of the calculation subsystem, as the screen loop runs them.
#pragma once

#include "calc/methods.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

Next MethodMenu(Session& session);
Next LoadFirstPrompt(Session& session, Method method);
Next MethodForm(Session& session, Method method);
Next ResultMenu(Session& session, Method method);

}  // namespace heatsink
