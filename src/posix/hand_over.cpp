#include "posix/hand_over.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace heatsink {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr std::size_t kFirstBlock = 512;

// The openings of executable formats: a program for another processor, or
// a damaged one, is no script even without a NUL in its first block.
constexpr std::array<std::string_view, 7> kExecutableMagic = {
    "\x7f"
    "ELF",
    "MZ",
    "\xfe\xed\xfa\xce",
    "\xfe\xed\xfa\xcf",
    "\xce\xfa\xed\xfe",
    "\xcf\xfa\xed\xfe",
    "\xca\xfe\xba\xbe"};

// What a shell may read as commands: text. An empty file is no program,
// and a shell reading a binary might run whatever its bytes spell.
bool LooksLikeScript(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::array<char, kFirstBlock> block{};
  const ssize_t got = ::read(fd, block.data(), block.size());
  ::close(fd);
  if (got <= 0) return false;
  const std::string_view start(block.data(), static_cast<std::size_t>(got));
  if (start.find('\0') != std::string_view::npos) return false;
  for (const std::string_view magic : kExecutableMagic)
    if (start.starts_with(magic)) return false;
  return true;
}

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
  if (!LooksLikeScript(path)) return ENOEXEC;
  ::execve(kShell, Arguments({kShell, path.c_str()}, argv).data(), envp);
  return errno;
}

}  // namespace heatsink
