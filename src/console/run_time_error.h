// The numbered run-time errors every failing operation raises, with the one
// table of their messages, and the checked conversion to single precision.
#pragma once

#include <stdexcept>
#include <string_view>

namespace heatsink {

namespace error {
inline constexpr int kBreak = 0;  // Ctrl+C while a line is typed; never taken by a handler
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace error

// The message of an error number ("*Break*" for the break).
std::string_view ErrorMessage(int number);

// The run-time error of a failed file operation, from the system's errno.
// When a file is being created, a missing name can only be a missing
// directory, so ENOENT is "Path not found" there and "File not found" else.
int ErrorFromErrno(int errno_value, bool creating = false);

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(int number);
  int number() const { return number_; }
  // The message of the number, from the one table (what() says the same).
  std::string_view message() const { return ErrorMessage(number_); }

 private:
  int number_;
};

// Every value is stored as a float through here: beyond the float range is
// error 6 (Overflow), not-a-number error 5.
float ToSingle(double value);
// a / b in double precision, with the divisor checked first (error 11).
double Divide(double numerator, double denominator);

}  // namespace heatsink
