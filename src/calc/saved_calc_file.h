// Saved calculation files: one line of comma-separated numbers ending in
// CR LF. A save never destroys an earlier file; a load reads the whole file
// before anything is taken from it. Pure file I/O, no screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "flow/calc_state.h"

namespace heatsink {

// What one file holds: its method, then the values of its form.
struct SavedCalc {
  float file_method = 0;      // 1 to 3: the A-C form; 4: the method-D form
  std::vector<float> values;  // A-C: Tj Ta Pd Rjc Rcs Rsa Tc Ts; D: Tj Ta Pd Rjc Rcs Rca
};

inline constexpr std::size_t kAtoCValueCount = 8;
inline constexpr std::size_t kMethodDValueCount = 6;
// No file this system writes comes near it; anything larger is not a
// saved calculation and is not read.
inline constexpr std::size_t kMaxSavedCalcBytes = 4096;

// Exactly the typed text followed by ".USR".
std::string SavedCalcFileName(std::string_view typed);

// The record a save writes: Method first, then the values of the form.
SavedCalc SavedCalcFromState(const CalcState& calc, bool method_d_form);
// Takes a read record's values into the calculation (Method is not read).
void ApplySavedCalc(const SavedCalc& saved, CalcState& calc);

// "1,125,25,30,1.5,.5,1.33,0,0\r\n": FormatNumberForFile of each value.
std::string SavedCalcLine(const SavedCalc& saved);

// Writes content to a temporary file beside path, flushes it to the disk and
// only then renames it over path. Returns 0, or the run-time error number of
// the failure; an earlier file of that name is then as it was and no
// temporary file is left.
int WriteSavedCalcFile(const std::string& path, std::string_view content);

// Reads the numbers by TextToNumber's rules: blanks anywhere, one field per
// comma or line end. The first must be 1, 2, 3 or 4; the rest are as many as
// that method's form holds. Returns 0 and fills saved, or an error number
// and leaves saved alone: 62 too few values, 6 a value beyond the single
// range, 5 a field without digits or another first value.
int ParseSavedCalc(std::string_view text, SavedCalc& saved);
// The whole file (a regular file of at most kMaxSavedCalcBytes), parsed.
// 53 when there is no such file, 75 when the name is no regular file,
// 5 when it is too large, else as ParseSavedCalc.
int ReadSavedCalcFile(const std::string& path, SavedCalc& saved);

}  // namespace heatsink
