// Saving and loading a calculation from a result menu or the load-first
// prompt: the prompts, the messages, and where each road goes on.
#pragma once

#include <string_view>

#include "calc/methods.h"
#include "console/console.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// Asks for a name and writes the file of the method's form. Returns the
// result menu of the method; its text is the notice for row 24 when the
// save failed ("FILE NOT SAVED: " and the error's message).
Next SaveCalculation(Session& session, Method method);

// Asks for a name and loads the file of the method's form. A good file of
// this method: the values are taken and continuation is returned. Every
// other ending leaves CalcState as it was. A load that fails returns the
// screen where it ends (the result menu it came from, or the method menu)
// with the notice for row 24 as its text ("FILE NOT LOADED: " and the
// error's message).
Next LoadCalculation(Session& session, Method method, const Next& continuation);

// The notice a failed save or load leaves on row 24, in the colours in force.
void ShowFileNotice(Console& console, std::string_view notice);
// Row 24 blanked, the cursor where it was: a new save or load begins.
void ClearFileNotice(Console& console);

}  // namespace heatsink
