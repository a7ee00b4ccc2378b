// The menus around a method form: the result menu, the clear, and the
// load-first prompt the method menu shows before a form opens.
#pragma once

#include "calc/methods.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// Zeroes the values of the method's variant and shows "DATA CLEARED" on row
// 23. Goes on to the form when the load-first prompt is in charge (PreEntry
// 1), else to the result menu again.
Next ClearValues(Session& session, Method method);

}  // namespace heatsink
