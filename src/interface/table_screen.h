// The parts of the interface table screen: the frame heading that every
// table shares, and the choice of a material row and of the compound.
#pragma once

#include <string_view>

#include "console/console.h"
#include "flow/session.h"
#include "interface/interface_tables.h"

namespace heatsink {

// The rows under a table where the choice is asked.
inline constexpr int kMaterialPromptRow = 21;  // "Select interface material"
inline constexpr int kCompoundRow = 22;        // without or with thermal compound

// Clears the screen and draws rows 1-6: the frame, the heading name and the
// column titles. The cursor ends at row 7, column 1.
void DrawTableHeader(Console& console, std::string_view heading_name);

// Reads the letter of a shown row and, unless the row has no with-compound
// value, the compound answer into dialog.compound_choice. Returns the row's
// position (1 = "A").
int ChooseMaterial(Console& console, const CaseStyleEntry& style, InterfaceDialogMemory& dialog);

}  // namespace heatsink
