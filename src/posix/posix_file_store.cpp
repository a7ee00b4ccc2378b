#include "posix/posix_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/run_time_error.h"
#include "posix/safe_save.h"

namespace heatsink {
namespace {

bool DirectoryExists(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  struct stat info {};
  return ::stat(path.substr(0, slash + 1).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileStatus PosixFileStore::Save(const std::string& name, std::string_view bytes) {
  return SaveFile(name, bytes);
}

FileResult<std::string> PosixFileStore::Load(const std::string& name, std::size_t max_bytes) {
  if (name.find('\0') != std::string::npos) return FileError{error::kBadFileName};
  // Non-blocking, so that a FIFO of that name cannot hang the program.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // A file that is there but may not be read is an access error, not a
    // write protection.
    if (errno == EACCES || errno == EPERM) return FileError{error::kPathFileAccessError};
    // A missing directory is a missing path, as a save of the name says.
    if (errno == ENOENT && !DirectoryExists(name)) return FileError{error::kPathNotFound};
    return FileError{ErrorFromErrno(errno)};
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileError{error::kPathFileAccessError};
  }
  std::string bytes;
  char buffer[1024];
  std::optional<FileError> failure;
  while (bytes.size() <= max_bytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failure = FileError{ErrorFromErrno(errno)};
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (failure) return *failure;
  if (bytes.size() > max_bytes) return FileError{error::kIllegalFunctionCall};
  return bytes;
}

}  // namespace heatsink
