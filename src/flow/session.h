// Everything one run of the system holds: the console, the error state, the
// calculation record and what the value prompts and the interface dialog
// remember between uses. One instance, owned by main and passed to screens.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/error_state.h"
#include "console/file_store.h"
#include "console/value_prompt.h"
#include "flow/calc_state.h"
#include "flow/case_style.h"

namespace heatsink {

// The prompts' memory for the seven input fields.
struct EntryFields {
  EntryField Tj, Ta, Tc, Ts, Pd, Rjc, Rcs;
};

struct InterfaceDialogMemory {
  int compound_choice = 0;              // 1 without, 2 with thermal compound; kept between uses
  std::optional<CaseStyle> case_style;  // the table shown last
};

struct Session {
  Session(Console& c, FileStore& f) : console(c), files(f) {}

  Console& console;
  // Where calculations are saved and loaded.
  FileStore& files;
  ErrorState errors;
  CalcState calc;
  EntryFields entries;
  InterfaceDialogMemory dialog;
  // Where `selector` is: find_selector says so afresh each time option 2 is
  // chosen (a ./selector made meanwhile wins), or raises the run-time error
  // that tells why it cannot start. Without one (the web edition, which
  // runs selector's screens itself), option 2 always hands over.
  std::string selector_path = "./selector";
  std::function<std::string()> find_selector;
};

}  // namespace heatsink
