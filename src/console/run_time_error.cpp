/*
 * Turns error numbers into messages, system errno values into those numbers, and bad arithmetic
 * into exceptions that carry them. RunTimeError takes its text from ErrorMessage when it is built,
 * and ToSingle and Divide test their arguments and throw it.
 */
#include "console/run_time_error.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <string>

namespace heatsink {

std::string_view ErrorMessage(int number) {
  switch (number) {
    case error::kBreak: return "*Break*";
    case error::kIllegalFunctionCall: return "Illegal function call";
    case error::kOverflow: return "Overflow";
    case error::kDivisionByZero: return "Division by zero";
    case error::kBadFileNameOrNumber: return "Bad file name or number";
    case error::kFileNotFound: return "File not found";
    case error::kDeviceIoError: return "Device I/O error";
    case error::kDiskFull: return "Disk full";
    case error::kInputPastEndOfFile: return "Input past end of file";
    case error::kBadFileName: return "Bad file name";
    case error::kTooManyFiles: return "Too many files";
    case error::kPermissionDenied: return "Permission denied";
    case error::kDiskNotReady: return "Disk not ready";
    case error::kDiskMediaError: return "Disk-media error";
    case error::kPathFileAccessError: return "Path/File access error";
    case error::kPathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

// Several errno values share one number, and one not listed becomes a device I/O error, so the
// result is never 0, as FileError needs.
int ErrorFromErrno(int errno_value, bool creating) {
  switch (errno_value) {
    case ENOENT: return creating ? error::kPathNotFound : error::kFileNotFound;
    case ENOTDIR: return error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return error::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return error::kDiskFull;
    case EMFILE:
    case ENFILE: return error::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return error::kBadFileName;
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
    case EBUSY: return error::kPathFileAccessError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return error::kDiskNotReady;
    default: return error::kDeviceIoError;
  }
}

RunTimeError::RunTimeError(int number)
    : std::runtime_error(std::string(ErrorMessage(number))), number_(number) {}

float ToSingle(double value) {
  // Not-a-number fails every ordered comparison, so the range test below would let it through.
  if (std::isnan(value)) throw RunTimeError(error::kIllegalFunctionCall);
  // Beyond FLT_MAX plus half a unit in the last place a float would be infinite.
  constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  // FLT_MAX is 2^128 - 2^104, so kLimit is 2^128 - 2^103, the tie that round-to-nearest-even takes
  // to infinity; hence >= and not >.
  if (std::fabs(value) >= kLimit) throw RunTimeError(error::kOverflow);
  return static_cast<float>(value);
}

double Divide(double numerator, double denominator) {
  // Negative zero compares equal to 0 and is caught too.
  if (denominator == 0) throw RunTimeError(error::kDivisionByZero);
  return numerator / denominator;
}

}  // namespace heatsink
