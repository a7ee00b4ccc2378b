#include "console/file_store.h"

#include "console/run_time_error.h"

namespace heatsink {

namespace {

// The longest name a file system of the terminal edition takes.
constexpr std::size_t kMaxNameBytes = 255;

}  // namespace

FileResult<std::string> NameInFlatStore(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return FileError{error::kBadFileName};
  std::size_t start = 0;
  for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', start)) {
    // "./x" and ".//x" are x in the working directory, as a file system
    // finds them; any other directory (the root's "" included) is not in
    // the store.
    const std::string_view part = path.substr(start, slash - start);
    if (part != "." && !(part.empty() && start != 0)) return FileError{error::kPathNotFound};
    start = slash + 1;
  }
  const std::string_view name = path.substr(start);
  if (name == "." || name == "..") return FileError{error::kPathFileAccessError};
  if (name.empty() || name.size() > kMaxNameBytes) return FileError{error::kBadFileName};
  return std::string(name);
}

}  // namespace heatsink
