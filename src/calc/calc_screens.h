// The screens of the calculation subsystem, as the screen loop runs them.
#pragma once

#include <string_view>

#include "calc/methods.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// notice: a failed load's "FILE NOT LOADED: ..." for row 24, or empty.
Next MethodMenu(Session& session, std::string_view notice = {});
Next LoadFirstPrompt(Session& session, Method method);
Next MethodForm(Session& session, Method method);
Next ResultMenu(Session& session, Method method);

}  // namespace heatsink
