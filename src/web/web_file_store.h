// The web edition's saved files: the page's store (page_files.js), one
// record per file in the browser's database. A save returns only once its
// transaction has completed; a load reads the record as it is then.
#pragma once

#include "console/file_store.h"

namespace heatsink {

class WebFileStore : public FileStore {
 public:
  // The store is one directory, the working one: a name with any other
  // directory in it is refused as a file system would refuse it.
  FileStatus Save(const std::string& name, std::string_view bytes) override;
  FileResult<std::string> Load(const std::string& name, std::size_t max_bytes) override;
};

}  // namespace heatsink
