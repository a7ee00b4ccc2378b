// The fixed labels every subsystem prints, in code page 437, set up once.
#pragma once

#include <string>

#include "console/cp437_text.h"

namespace heatsink {

struct LabelSet {
  std::string options_top = Cp437("╔═══════════════╗");
  std::string options_middle = Cp437("║PROGRAM OPTIONS║");
  std::string options_bottom = Cp437("╚═══════════════╝");
  std::string option_prompt_measure = "SELECT DESIRED OPTION";
  std::string schematic_temperatures = "Tj             Tc             Ts             Ta";
  std::string schematic_resistors =
      Cp437("■____/\\/\\/\\____■____/\\/\\/\\____■____/\\/\\/\\____■");
  std::string schematic_labels = Cp437("      RΘjc           RΘcs           RΘsa    ");
  std::string equations_title = "Equations and Calculations";
  std::string power_title = "DETERMINING POWER DISSIPATION";
  std::string Rjc = Cp437("RΘjc");
  std::string Rcs = Cp437("RΘcs");
  std::string Rsa = Cp437("RΘsa");
  std::string Rca = Cp437("RΘca");
};

// The one label set of the run.
inline const LabelSet& Labels() {
  static const LabelSet labels;
  return labels;
}

}  // namespace heatsink
