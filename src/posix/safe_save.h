// Saving a small file the way a careful editor does: open what the name
// leads to (the kernel follows the links), then replace the file with a
// complete new one or, where that would lose something, rewrite it in place.
// One save at a time holds a file; every failure is reported.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "console/file_result.h"

namespace heatsink {

enum class SaveWay {
  NewFile,       // nothing of that name yet: the complete file appears at once
  Replace,       // a complete temporary file takes the old file's place
  WriteInPlace,  // the old file has other names, its directory takes no new file, or a new
                 // file could not be given its owner, ACL or extended attributes
};

struct SavePlan {
  SaveWay way = SaveWay::NewFile;
  // The file written: the name itself, or where the kernel found it through
  // its symbolic links (a dangling link: the name, followed at the save).
  std::string target;
  // The old file's mode and owner (Replace and WriteInPlace).
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// What a save to path would do. Fails with 70 when the existing file may not
// be written (permission bits, a read-only file system, an immutable file, a
// link the kernel does not let this user follow), 75 when the name is no
// regular file, 64 for a name with a NUL in it.
FileResult<SavePlan> PlanSave(const std::string& path);

struct SaveOptions {
  // Where the file system offers it, the temporary file has no name until
  // it is complete; false always takes the road of a named one.
  bool unnamed_temporary = true;
};

// Saves content under path as PlanSave decides. A replaced file keeps its
// owner, group, ACL and extended attributes, and its mode without set-user-ID
// and set-group-ID; a new file gets 0666 less the umask. The file is locked
// for the whole save (70 when another save holds it for over a second), and
// temporary files of killed saves in its directory are removed. A failure
// leaves the old record: WriteInPlace puts back the bytes it wrote over, or
// else leaves an empty file, never a mix that loads.
FileStatus SaveFile(const std::string& path, std::string_view content, SaveOptions options = {});

}  // namespace heatsink
