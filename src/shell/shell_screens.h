// The screens of the program shell: start-up, main menu, equation pages.
#pragma once

#include "flow/maker_banner.h"
#include "flow/next_screen.h"
#include "flow/session.h"

namespace heatsink {

// The main menu's "SELECT DESIRED OPTION", where the error notice follows.
inline constexpr int kOptionPromptRow = 24;
// The column of the heat-flow schematic on the second tutorial page.
inline constexpr int kSchematicColumn = 17;

// Start colours and a cleared screen; the labels are set up once.
Next ProgramStart(Session& session);
Next MakerScreen(Session& session);
Next PurposeScreen(Session& session);
Next MainMenu(Session& session, MainMenuNotice notice = MainMenuNotice::None);
Next ExplanationPrompt(Session& session);
Next EquationTutorial(Session& session);
Next EquationSummary(Session& session);

}  // namespace heatsink
