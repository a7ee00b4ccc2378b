/*
 * Works out where the two programs that start each other lie, and whether selector can be started.
 * Both searches look beside the running program, but a selector in the working directory goes
 * before that, whatever it is; other candidates must be executable regular files. FindSelector
 * gives a path even when nothing there can start, so CheckSelector has to judge it afterwards,
 * while FindCalculator gives an empty string when it finds nothing.
 */
#include "posix/companion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/run_time_error.h"

namespace heatsink {
namespace {

// stat follows links, so a link to a program counts. The regular-file test is needed because a
// directory can have the execute bit too.
bool IsProgram(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// dir + name, appended in place (g++ 12 warns wrongly of overlapping
// copies for the operator+ form at -O2).
std::string Joined(std::string dir, std::string_view name) {
  dir.append(name);
  return dir;
}

// lstat does not follow links, so even a dangling link counts as there.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string OwnDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  // readlink writes no closing NUL, so its count sets the length.
  path.resize(static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FindSelector(std::string_view library_dir) {
  const std::string here = "./selector";
  // Anything of that name here is the user's, even one that cannot start:
  // the main menu's notice then says why.
  if (Exists(here)) return here;
  if (const std::string own = OwnDirectory(); !own.empty()) {
    std::string beside = Joined(own, "selector");
    if (IsProgram(beside)) return beside;
    // Installed under any prefix: PREFIX/bin/heatsink, PREFIX/lib/heatsink/selector.
    std::string under_prefix = Joined(own, "../lib/heatsink/selector");
    if (IsProgram(under_prefix)) return under_prefix;
  }
  if (!library_dir.empty()) {
    std::string installed = Joined(std::string(library_dir), "/selector");
    if (IsProgram(installed)) return installed;
  }
  return here;
}

std::string FindCalculator() {
  if (const std::string own = OwnDirectory(); !own.empty()) {
    std::string beside = Joined(own, "heatsink");
    if (IsProgram(beside)) return beside;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    // Each turn cuts off one entry: "/a::/b" gives /a, then an empty entry, then /b.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // An empty entry is the current directory.
    std::string candidate = Joined(std::string(entry.empty() ? "." : entry), "/heatsink");
    if (IsProgram(candidate)) return candidate;
  }
  return {};
}

void CheckSelector(const std::string& path) {
  struct stat info {};
  // A NUL inside the name would end it early in c_str(), and another file would be tested.
  if (path.empty() || path.find('\0') != std::string::npos) throw RunTimeError(error::kBadFileName);
  if (::stat(path.c_str(), &info) != 0)
    throw RunTimeError(errno == EACCES ? error::kPathFileAccessError : ErrorFromErrno(errno));
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
    throw RunTimeError(error::kPathFileAccessError);
}

std::function<std::string()> CheckedSelectorAt(const std::string& path) {
  // The lambda holds a reference, so the caller's string must outlive the returned function.
  return [&path] {
    CheckSelector(path);
    return path;
  };
}

}  // namespace heatsink
