// The numeric prompt of the method forms: shows the current value, reads a
// line, and keeps the value when the answer reads as 0.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/error_state.h"

namespace heatsink {

// What the prompt keeps for one input field across all forms and passes.
struct EntryField {
  std::string text;       // the item of the last line typed for the field
  float field_value = 0;  // the number last converted from it
};

struct ValuePromptPlace {
  int echo_row;
  int echo_column;
  int next_row;
};

// prompt is the question up to and including "<", in code page 437.
void ValuePrompt(Console& console, ErrorState& errors, std::string_view prompt, float& field,
                 EntryField& entry, ValuePromptPlace place);

}  // namespace heatsink
