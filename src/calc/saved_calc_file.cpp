#include "calc/saved_calc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "calc/methods.h"
#include "console/number_format.h"
#include "console/run_time_error.h"
#include "console/text_to_number.h"

namespace heatsink {
namespace {

bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// The directory part of path, with its closing "/"; empty for a bare name.
std::string DirectoryPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a new, empty temporary file in the directory of path.
int CreateTemporary(const std::string& path, std::string& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = DirectoryPrefix(path);
    temporary.append(".heatsink-");
    temporary.append(std::to_string(::getpid()));
    temporary.append("-");
    temporary.append(std::to_string(counter++));
    temporary.append(".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

void SyncDirectory(const std::string& path) {
  const std::string directory = DirectoryPrefix(path);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is already in place; a failure here only weakens durability.
  (void)::fsync(fd);
  ::close(fd);
}

class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  int Next(float& value) {
    while (pos_ < text_.size() && IsBlankOrLineEnd(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return error::kInputPastEndOfFile;
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n')
      ++end;
    const std::string_view field = text_.substr(pos_, end - pos_);
    pos_ = end < text_.size() && text_[end] == ',' ? end + 1 : end;
    try {
      const NumberScan scan = ScanNumber(field);
      if (!scan.has_digits) return error::kIllegalFunctionCall;
      value = ToSingle(scan.value);
    } catch (const RunTimeError& e) {
      return e.number();
    }
    return 0;
  }

 private:
  static bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string SavedCalcFileName(std::string_view typed) {
  std::string name(typed);
  name.append(".USR");
  return name;
}

namespace {

// The values of each form, in the order of the file.
using Field = float CalcState::*;
constexpr std::array<Field, kAtoCValueCount> kAtoCFields = {
    &CalcState::Tj,  &CalcState::Ta,  &CalcState::Pd, &CalcState::Rjc,
    &CalcState::Rcs, &CalcState::Rsa, &CalcState::Tc, &CalcState::Ts};
constexpr std::array<Field, kMethodDValueCount> kMethodDFields = {
    &CalcState::Tj, &CalcState::Ta, &CalcState::Pd, &CalcState::Rjc, &CalcState::Rcs,
    &CalcState::Rca};

template <std::size_t N>
std::vector<float> Values(const CalcState& c, const std::array<Field, N>& fields) {
  std::vector<float> values;
  for (Field field : fields) values.push_back(c.*field);
  return values;
}

template <std::size_t N>
void Apply(const std::vector<float>& values, CalcState& c, const std::array<Field, N>& fields) {
  if (values.size() < N) return;
  for (std::size_t i = 0; i < N; ++i) c.*fields[i] = values[i];
}

}  // namespace

SavedCalc SavedCalcFromState(const CalcState& c, bool method_d_form) {
  return {c.Method, method_d_form ? Values(c, kMethodDFields) : Values(c, kAtoCFields)};
}

void ApplySavedCalc(const SavedCalc& saved, CalcState& c) {
  if (saved.file_method == MethodValue(Method::D)) {
    Apply(saved.values, c, kMethodDFields);
  } else {
    Apply(saved.values, c, kAtoCFields);
  }
}

std::string SavedCalcLine(const SavedCalc& saved) {
  std::string line = FormatNumberForFile(saved.file_method);
  for (float value : saved.values) {
    line.append(",");
    line.append(FormatNumberForFile(value));
  }
  line.append("\r\n");
  return line;
}

int WriteSavedCalcFile(const std::string& path, std::string_view content) {
  if (HasNul(path)) return error::kBadFileName;
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return ErrorFromErrno(errno, true);

  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    (void)::fchmod(fd, old.st_mode & 07777);

  int failure = WriteAll(fd, content);
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return ErrorFromErrno(failure, true);
  }
  SyncDirectory(path);
  return 0;
}

int ParseSavedCalc(std::string_view text, SavedCalc& saved) {
  FieldReader reader(text);
  SavedCalc read;
  if (const int failure = reader.Next(read.file_method); failure != 0) return failure;
  const float m = read.file_method;
  if (!MethodFromNumber(m)) return error::kIllegalFunctionCall;
  read.values.resize(m == MethodValue(Method::D) ? kMethodDValueCount : kAtoCValueCount);
  for (float& value : read.values) {
    if (const int failure = reader.Next(value); failure != 0) return failure;
  }
  saved = std::move(read);
  return 0;
}

int ReadSavedCalcFile(const std::string& path, SavedCalc& saved) {
  if (HasNul(path)) return error::kBadFileName;
  // Non-blocking, so that a FIFO of that name cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return error::kPathFileAccessError;
  }
  std::string text;
  char buffer[1024];
  int failure = 0;
  while (text.size() <= kMaxSavedCalcBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = ErrorFromErrno(errno);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (failure != 0) return failure;
  if (text.size() > kMaxSavedCalcBytes) return error::kIllegalFunctionCall;
  return ParseSavedCalc(text, saved);
}

}  // namespace heatsink
