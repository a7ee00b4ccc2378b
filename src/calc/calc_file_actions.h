// Saving and loading a calculation from a result menu or the load-first
// prompt: the prompts, the messages, and where each road goes on.
#pragma once

#include "calc/methods.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// Asks for a name and writes the file of the method's form. Returns the
// result menu of the method; its text is the notice for row 24 when the
// save failed ("FILE NOT SAVED: " and the error's message).
Next SaveCalculation(Session& session, Method method);

// Asks for a name and loads the file of the method's form. A good file of
// this method: the values are taken and continuation is returned. Every
// other ending leaves CalcState as it was.
Next LoadCalculation(Session& session, Method method, const Next& continuation);

}  // namespace heatsink
