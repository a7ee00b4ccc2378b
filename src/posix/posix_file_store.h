// The terminal edition's saved files: names relative to the working
// directory, saved the careful way (safe_save.h) and read whole.
#pragma once

#include "console/file_store.h"

namespace heatsink {

class PosixFileStore : public FileStore {
 public:
  FileStatus Save(const std::string& name, std::string_view bytes) override;
  // A regular file only (75 for anything else, or one that may not be
  // read); a FIFO of that name cannot hang the program.
  FileResult<std::string> Load(const std::string& name, std::size_t max_bytes) override;
};

}  // namespace heatsink
