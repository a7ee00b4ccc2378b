// The screens of the interface dialog, as the screen loop runs them.
#pragma once

#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

Next CaseStyleMenu(Session& session);
Next InterfaceTableScreen(Session& session, CaseStyle case_style);
Next OtherCaseStylesScreen(Session& session);

}  // namespace heatsink
