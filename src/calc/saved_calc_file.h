// Saved calculation files: one line of comma-separated numbers ending in
// CR LF. A load reads the whole file before anything is taken from it. The
// files are the store's (file_store.h); no screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_result.h"
#include "console/file_store.h"
#include "flow/calc_state.h"
#include "flow/method.h"

namespace heatsink {

// What one file holds: its method, then the values of its form.
struct SavedCalc {
  float file_method = 0;      // 1 to 3: the A-C form; 4: the method-D form
  std::vector<float> values;  // A-C: Tj Ta Pd Rjc Rcs Rsa Tc Ts; D: Tj Ta Pd Rjc Rcs Rca
};

// The two forms of file: methods A to C write one, D the other.
enum class SavedCalcForm { AtoC, MethodD };

inline constexpr std::size_t kAtoCValueCount = 8;
inline constexpr std::size_t kMethodDValueCount = 6;
// No file this system writes comes near it; anything larger is not a
// saved calculation and is not read.
inline constexpr std::size_t kMaxSavedCalcBytes = 4096;

// The name on disk: the typed text, turned from the screen's code page 437
// into UTF-8 ("caf\x82" is "café"), followed by ".USR". Nothing else is
// added or changed; a NUL stays, so that the save or load refuses the name.
std::string SavedCalcFileName(std::string_view typed);
// The same rule with another extension (selector's saved candidates).
std::string TypedFileName(std::string_view typed, std::string_view extension);

// The record a save writes: Method first, then the values of the form.
SavedCalc SavedCalcFromState(const CalcState& calc, SavedCalcForm form);
// Takes a read record's values into the calculation (Method is not read).
void ApplySavedCalc(const SavedCalc& saved, CalcState& calc);

// What a record holds of the user's own: the values its method's form asks
// for (the rest of the record is what an earlier pass left), and the result
// the form found, RΘsa (RΘca for method D).
struct SavedInputs {
  Method method;
  float ta = 0, pd = 0, result = 0;
  std::optional<float> tj, rjc, rcs;
};
// Nothing when the record names no method.
std::optional<SavedInputs> InputsOf(const SavedCalc& saved);

// "1,125,25,30,1.5,.5,1.33,0,0\r\n": FormatNumberForFile of each value.
std::string SavedCalcLine(const SavedCalc& saved);

// Reads the numbers by TextToNumber's rules: blanks anywhere, one field per
// comma or line end. The first must be 1, 2, 3 or 4; the rest are as many as
// that method's form holds. Fails with 62 for too few values, 6 for a value
// beyond the single range, 5 for a field without digits or another first
// value.
FileResult<SavedCalc> ParseSavedCalc(std::string_view text);
// The whole file the store holds under name (at most kMaxSavedCalcBytes),
// parsed: the store's failure (53 when there is none, 76 when its directory
// is missing, 75 when it may not be read), 5 when it is too large, else as
// ParseSavedCalc.
FileResult<SavedCalc> LoadSavedCalc(FileStore& files, const std::string& name);

}  // namespace heatsink
