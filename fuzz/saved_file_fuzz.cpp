// The saved-calculation reader on any file content, both in memory and
// through a real file: either a whole record of the method's size with
// finite values, or error 62, 6 or 5 with the record left alone. A record
// read is written back as a line that reads as the same record.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "calc/saved_calc_file.h"
#include "console/run_time_error.h"
#include "posix/posix_file_store.h"

namespace {

heatsink::PosixFileStore files;

using namespace heatsink;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "saved_file_fuzz: %s\n", what);
  std::abort();
}

std::filesystem::path& WorkDir() {
  static std::filesystem::path dir;
  return dir;
}

void RemoveWorkDir() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkDir(), ignored);
}

const SavedCalc kUntouched{-7, {-7}};

bool Same(const SavedCalc& a, const SavedCalc& b) {
  return a.file_method == b.file_method && a.values == b.values;
}

// The error number of a read (0 for a record), the record taken when there is one.
int Outcome(const FileResult<SavedCalc>& result, SavedCalc& saved) {
  if (result) saved = result.value();
  return result.error();
}

void CheckOutcome(int failure, const SavedCalc& saved) {
  if (failure != 0) {
    Check(failure == error::kInputPastEndOfFile || failure == error::kOverflow ||
              failure == error::kIllegalFunctionCall,
          "an error other than 62, 6 or 5");
    Check(Same(saved, kUntouched), "a failed read changed the record");
    return;
  }
  const float m = saved.file_method;
  Check(m == 1 || m == 2 || m == 3 || m == 4, "a method other than 1 to 4");
  Check(saved.values.size() == (m == 4 ? kMethodDValueCount : kAtoCValueCount),
        "a record of the wrong size");
  for (float value : saved.values) Check(std::isfinite(value), "a value that is no number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/heatsink-saved-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  WorkDir() = pattern;
  std::atexit(RemoveWorkDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  SavedCalc parsed = kUntouched;
  const int parse_failure = Outcome(ParseSavedCalc(text), parsed);
  CheckOutcome(parse_failure, parsed);

  // The file reader gives the same, and refuses what is too large.
  const std::string path = (WorkDir() / "CALC.USR").string();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  SavedCalc read = kUntouched;
  const int read_failure = Outcome(LoadSavedCalc(files, path), read);
  if (size > kMaxSavedCalcBytes) {
    Check(read_failure == error::kIllegalFunctionCall, "a too large file was read");
    Check(Same(read, kUntouched), "a too large file changed the record");
  } else {
    Check(read_failure == parse_failure, "file and memory reads disagree on the outcome");
    Check(Same(read, parsed), "file and memory reads disagree on the record");
  }

  if (parse_failure == 0) {
    // What a save would write back reads as a record of the same form, and
    // a second round trip changes nothing more.
    const std::string line = SavedCalcLine(parsed);
    SavedCalc again = kUntouched;
    Check(Outcome(ParseSavedCalc(line), again) == 0, "a written line does not read back");
    Check(again.file_method == parsed.file_method, "the method changed on the way back");
    Check(again.values.size() == parsed.values.size(), "the size changed on the way back");
    Check(SavedCalcLine(again) == line, "a written line reads back as another line");
  }
  return 0;
}
