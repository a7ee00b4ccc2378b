// The outcome of a save or a load: its value, or the number of the run-time
// error that stopped it (the message comes from the one table of errors).
#pragma once

#include <cassert>
#include <optional>
#include <string_view>
#include <utility>

#include "console/run_time_error.h"

namespace heatsink {

// A failure: the run-time error number (never 0).
struct FileError {
  int number;
};

template <typename T>
class [[nodiscard]] FileResult {
 public:
  FileResult(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  FileResult(FileError failure) : error_(failure.number) { assert(error_ != 0); }  // NOLINT

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  // The run-time error number; 0 on success.
  int error() const { return error_; }
  std::string_view message() const { return ErrorMessage(error_); }

 private:
  std::optional<T> value_;
  int error_ = 0;
};

// A save's outcome carries no value.
struct Done {};
using FileStatus = FileResult<Done>;

}  // namespace heatsink
