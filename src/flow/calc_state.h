// The one record of calculation values that outlives a screen, shared in
// place by the forms, result menus, saves, loads and the interface dialog.
#pragma once

namespace heatsink {

struct CalcState {
  float Tj = 0;            // junction temperature, °C
  float Ta = 0;            // ambient temperature, °C
  float Tc = 0;            // case temperature, °C
  float Ts = 0;            // heat-sink mounting-surface temperature, °C
  float Pd = 0;            // power dissipated, W
  float Rjc = 0;           // junction to case, °C/W
  float Rcs = 0;           // case to sink (interface), °C/W
  float Rsa = 0;           // sink to ambient, result of methods A-C, °C/W
  float Rca = 0;           // case to ambient, result of method D, °C/W
  float Method = 0;        // 1 = A, 2 = B, 3 = C, 4 = D; 0 before the first choice
  float InterfaceRcs = 0;  // confirmed in the interface dialog; 0 = none
  float PreEntry = 0;      // 1 while the method menu or its load-first prompt is in charge
};

// Whether the method menu or its load-first prompt is in charge, not a form
// or a result menu: where a clear or a failed load goes on depends on it.
inline bool PreEntryInCharge(const CalcState& calc) { return calc.PreEntry == 1; }

}  // namespace heatsink
