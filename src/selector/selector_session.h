// What one run of selector's full screen holds: the console, the error
// state, the requirement as the form keeps it, and the last search's list.
// Screens hand control on as values (SelectorNext), as the calculator's do.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "console/console.h"
#include "console/error_state.h"
#include "console/file_store.h"
#include "console/value_prompt.h"
#include "flow/next_screen.h"
#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

enum class SelectorScreen {
  kTitle,
  kForm,              // text: a notice for row 24 (a failed load)
  kList,              // ListPage; text: a notice for row 24
  kCandidate,         // CandidateIndex
  kExit,              // ExitStatus
  kBackToCalculator,  // selector ends and heatsink starts in its place
};

// A page of the candidate list, from 0.
struct ListPage {
  int value = 0;
};

// A candidate's place in the whole list (not on its page), from 0.
struct CandidateIndex {
  int value = 0;
};

// What a screen is entered with; a screen entered without its payload takes
// the first page, the first candidate or status 0. ExitStatus is the one the
// calculator ends with.
using SelectorPayload = std::variant<std::monostate, ListPage, CandidateIndex, ExitStatus>;

struct SelectorNext {
  SelectorScreen id = SelectorScreen::kTitle;
  SelectorPayload payload;
  std::string text;

  // The payload when it is of type T, else nothing.
  template <typename T>
  std::optional<T> Payload() const {
    if (const T* held = std::get_if<T>(&payload)) return *held;
    return std::nullopt;
  }
};

inline SelectorNext GoTo(SelectorScreen id, SelectorPayload payload = {}) {
  return SelectorNext{id, payload, {}};
}

// The choices of the form's key menus, in the order they are offered.
enum class CoolingChoice { kStillVertical = 1, kStillFinsUp, kForced };
enum class DeviceChoice { kCaseStyle = 1, kTypedFootprint, kWholeBase };

// The form's values: floats with their prompts' memory, as the calculator's
// forms keep theirs, and the choices of its menus.
struct RequirementFields {
  float rsa_max = 1;
  float power = 10;
  float ambient = 25;
  float air_speed = 2;    // m/s, forced air only
  float max_width = 300;  // mm
  float max_length = 300;
  float max_height = 90;
  float margin = 10;        // %
  float source_width = 10;  // mm, a typed footprint
  float source_length = 15;
  EntryField rsa_max_entry, power_entry, ambient_entry, air_speed_entry, max_width_entry,
      max_length_entry, max_height_entry, margin_entry, source_width_entry, source_length_entry;
  CoolingChoice cooling = CoolingChoice::kStillVertical;
  int finish = 0;    // into sizing::Finishes()
  int material = 0;  // into sizing::Materials()
  DeviceChoice device = DeviceChoice::kCaseStyle;
  int case_style = 3;  // into sizing::CaseStyleFootprints(): TO-220
  // From a loaded calculation, for display: Tj, RΘjc, RΘcs.
  std::optional<double> tj, rjc, rcs;
  bool clip_on = false;  // a method-D file: the figure is RΘca
  std::string loaded_file;
};

struct SelectorSession {
  SelectorSession(Console& c, FileStore& f) : console(c), files(f) {}

  Console& console;
  // Where the saved calculations are loaded from and candidates saved.
  FileStore& files;
  ErrorState errors;
  RequirementFields fields;
  sizing::Rank rank = sizing::Rank::kVolume;
  // The requirement the list was found for, and the list.
  std::optional<sizing::Requirement> requirement;
  std::optional<sizing::Selection> selection;
  std::string search_failure;  // why there is no list, when there is none
};

// The requirement the fields describe, in the sizing library's units.
sizing::Requirement RequirementOf(const RequirementFields& fields);

}  // namespace heatsink::selector
