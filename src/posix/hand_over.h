// Starting another program in this one's place (the hand-over to
// `selector`), with this program's arguments and environment.
#pragma once

#include <string>

namespace heatsink {

// Replaces the process with the program at path, passing on argv[1...] and
// envp. A file the system refuses only for lack of a "#!" line is run by
// /bin/sh, as a POSIX shell does, if it looks like a script (text, no
// executable format's opening); else, like an empty file, it is ENOEXEC.
// Returns only when the program could not be started, with the errno that
// says why.
int StartInPlace(const std::string& path, char* const* argv, char* const* envp);

}  // namespace heatsink
