#include "posix/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace heatsink {
namespace {

constexpr const char* kShell = "/bin/sh";

// The arguments in front, then this program's own after its name.
std::vector<char*> Arguments(std::initializer_list<const char*> front, char* const* argv) {
  std::vector<char*> args;
  for (const char* arg : front) args.push_back(const_cast<char*>(arg));
  if (argv != nullptr && argv[0] != nullptr)
    for (char* const* arg = argv + 1; *arg != nullptr; ++arg) args.push_back(*arg);
  args.push_back(nullptr);
  return args;
}

}  // namespace

int StartInPlace(const std::string& path, char* const* argv, char* const* envp) {
  ::execve(path.c_str(), Arguments({path.c_str()}, argv).data(), envp);
  if (errno != ENOEXEC) return errno;
  ::execve(kShell, Arguments({kShell, path.c_str()}, argv).data(), envp);
  return errno;
}

}  // namespace heatsink
