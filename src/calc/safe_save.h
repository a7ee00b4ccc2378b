// Saving a small file the way a careful editor does: look at what the name
// points to, then replace the file with a complete new one or, where that
// would break something, rewrite it in place. No temporary file outlives a
// save, and every failure is reported.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "calc/file_result.h"

namespace heatsink {

enum class SaveWay {
  NewFile,       // nothing of that name yet: the complete file appears at once
  Replace,       // a complete temporary file takes the old file's place
  WriteInPlace,  // the old file has other names, or its directory takes no new file
};

struct SavePlan {
  SaveWay way = SaveWay::NewFile;
  std::string target;  // the file written: the name itself, or where its symbolic links lead
  // The old file's mode and owner (Replace and WriteInPlace).
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// What a save to path would do. Fails with 70 when the existing file may not
// be written (permission bits, a read-only file system, an immutable file),
// 75 when the name is no regular file, 64 for a name with a NUL in it.
FileResult<SavePlan> PlanSave(const std::string& path);

struct SaveOptions {
  // Where the file system offers it, the temporary file has no name until
  // it is complete; false always takes the road of a named one.
  bool unnamed_temporary = true;
};

// Saves content under path as PlanSave decides. A replaced file keeps its
// permissions (without set-user-ID and set-group-ID) and, where the system
// allows, its owner and group; a new file gets 0666 less the umask. Every
// road but WriteInPlace leaves the old file as it was when it fails.
FileStatus SaveFile(const std::string& path, std::string_view content, SaveOptions options = {});

}  // namespace heatsink
