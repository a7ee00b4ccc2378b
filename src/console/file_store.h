// Where the saved files are kept: the interface calc and selector save and
// load through, so that no screen knows the platform. The terminal edition's
// store is the working directory (posix/), the web edition's the browser's
// own database (web/). Names are the UTF-8 names on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/file_result.h"

namespace heatsink {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Keeps bytes under name, whole: once it succeeds the name holds them; a
  // failure leaves what the name held before.
  virtual FileStatus Save(const std::string& name, std::string_view bytes) = 0;
  // The bytes the name holds now. Fails with 53 when there is none, 76 when
  // its directory is missing, and 5 when it holds more than max_bytes.
  virtual FileResult<std::string> Load(const std::string& name, std::size_t max_bytes) = 0;
};

// A store that is one directory, the working one (the web edition's): the
// name a path has there. A directory part other than "." (a "..", a
// directory of its own, a path from the root) is one the store does not
// have, 76; a NUL, an empty name or one of more than 255 bytes is 64.
FileResult<std::string> NameInFlatStore(std::string_view path);

}  // namespace heatsink
