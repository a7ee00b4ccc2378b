// What one run of selector's full screen holds: the console, the error
// state, the requirement as the form keeps it, and the last search's list.
// Screens hand control on as values (SelectorNext), as the calculator's do.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/error_state.h"
#include "console/file_store.h"
#include "console/value_prompt.h"
#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

enum class SelectorScreen {
  kTitle,
  kForm,              // text: a notice for row 24 (a failed load)
  kList,              // arg: the page, from 0
  kCandidate,         // arg: the candidate's place in the list, from 0
  kExit,              // arg: exit status
  kBackToCalculator,  // selector ends and heatsink starts in its place
};

struct SelectorNext {
  SelectorScreen id = SelectorScreen::kTitle;
  int arg = 0;
  std::string text;
};

inline SelectorNext GoTo(SelectorScreen id, int arg = 0) { return SelectorNext{id, arg, {}}; }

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
