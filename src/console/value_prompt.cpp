/*
 * Asks for one number in a fixed order of steps, which hand the typed text and its converted value
 * on through the caller's entry.
 */
#include "console/value_prompt.h"

#include "console/line_entry.h"
#include "console/text_to_number.h"

namespace heatsink {

void ValuePrompt(Console& console, ErrorState& errors, std::string_view prompt, float& field,
                 EntryField& entry, ValuePromptPlace place) {
  Steps steps(console, errors, "value entry");
  steps.Run([&] {
    console.Print(prompt);
    console.PrintNumber(field);
    console.Print(">");
  });
  steps.Run([&] { entry.text = LineEntry(console, ""); });
  steps.Run([&] { entry.field_value = TextToNumber(entry.text); });
  // Zero, typed or read from text without digits, leaves field as it was; -5 replaces it.
  steps.Run([&] {
    if (entry.field_value != 0) field = entry.field_value;
  });
  // Prints field, not the typed text, so a kept value shows too.
  steps.Run([&] {
    console.MoveCursor(place.echo_row, place.echo_column);
    console.PrintNumber(field);
    console.MoveCursor(place.next_row, 1);
  });
}

}  // namespace heatsink
