// The screens of the calculation subsystem, as the screen loop runs them.
#pragma once

#include <string_view>

#include "calc/methods.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// The rows under a method form that the result menu, the load-first prompt,
// the clear and the file actions share.
inline constexpr int kResultMenuRow = 20;  // the result menu's line; the load-first question
inline constexpr int kSelectRow = 22;      // "SELECT:"
inline constexpr int kPromptRow = 23;  // below it: a file name, "DATA CLEARED", "Press any key..."
inline constexpr int kNoticeRow = 24;  // a failed save's or load's notice

// notice: a failed load's "FILE NOT LOADED: ..." for row 24, or empty.
Next MethodMenu(Session& session, std::string_view notice = {});
Next LoadFirstPrompt(Session& session, Method method);
Next MethodForm(Session& session, Method method);
Next ResultMenu(Session& session, Method method);

}  // namespace heatsink
