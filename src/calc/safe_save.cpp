#include "calc/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <random>
#include <utility>
#include <vector>

// Unnamed temporary files need O_TMPFILE and the /proc links to reach them;
// the web edition's in-memory file system has neither.
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
#define HEATSINK_UNNAMED_TEMPORARY 1
#endif

namespace heatsink {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows when it follows links
constexpr int kTemporaryNameTries = 100;

FileError FromErrno(int errno_value, bool creating = false) {
  return FileError{ErrorFromErrno(errno_value, creating)};
}

// The directory part of path, with its closing "/"; empty for a bare name.
std::string DirectoryPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string DirectoryOf(const std::string& path) {
  const std::string prefix = DirectoryPrefix(path);
  return prefix.empty() ? std::string(".") : prefix;
}

FileResult<std::string> ReadLink(const std::string& link) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) return FromErrno(errno);
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// Where a name's symbolic links lead: the file there, if there is one yet
// (a dangling link makes its target).
struct LinkEnd {
  std::string target;
  std::optional<struct stat> existing;
};

FileResult<LinkEnd> FollowLinks(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
      if (errno != ENOENT) return FromErrno(errno);
      return LinkEnd{target, std::nullopt};
    }
    if (!S_ISLNK(info.st_mode)) return LinkEnd{target, info};
    FileResult<std::string> link = ReadLink(target);
    if (!link) return FileError{link.error()};
    target = link.value().starts_with('/') ? link.value() : DirectoryPrefix(target) + link.value();
  }
  return FileError{error::kPathFileAccessError};
}

// The system's own check (the program is never set-user-ID, so its real ids are
// the ones that count). The superuser passes every permission check, yet a
// file that grants nobody write permission has been protected on purpose,
// so that is refused too.
FileStatus CheckWritable(const std::string& target, const struct stat& info) {
  if (::access(target.c_str(), W_OK) != 0) return FromErrno(errno);
  if (::geteuid() == 0 && (info.st_mode & 0222) == 0) return FileError{error::kPermissionDenied};
  return Done{};
}

bool DirectoryTakesNewFile(const std::string& target) {
  return ::access(DirectoryOf(target).c_str(), W_OK | X_OK) == 0;
}

FileStatus WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return FromErrno(errno);
    if (written == 0) return FileError{error::kDiskFull};
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

FileStatus SyncAndClose(int fd) {
  const bool synced = ::fsync(fd) == 0;
  const int sync_errno = errno;
  if (::close(fd) != 0 && synced) return FromErrno(errno);
  if (!synced) return FromErrno(sync_errno);
  return Done{};
}

void SyncDirectory(const std::string& target) {
  const int fd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is in place already; a failure here only weakens durability.
  (void)::fsync(fd);
  ::close(fd);
}

// A name no other save can have taken or guessed, as mkstemp makes them.
std::string UnpredictableName(const std::string& target) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name = DirectoryPrefix(target) + ".heatsink-";
  for (int i = 0; i < 12; ++i) name.push_back(kLetters[random() % kLetters.size()]);
  name.append(".tmp");
  return name;
}

#ifdef HEATSINK_UNNAMED_TEMPORARY
bool LinkTo(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A link cannot replace a name: the unnamed file is linked under a name of
// its own, which is renamed over the target (or removed when that fails).
FileStatus LinkOver(int fd, const std::string& target) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string name = UnpredictableName(target);
    if (!LinkTo(fd, name)) {
      if (errno == EEXIST) continue;
      return FromErrno(errno, true);
    }
    if (::rename(name.c_str(), target.c_str()) == 0) return Done{};
    const int rename_errno = errno;
    ::unlink(name.c_str());
    return FromErrno(rename_errno, true);
  }
  return FileError{error::kPathFileAccessError};
}

bool IsSameFile(int fd, const std::string& name) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(name.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Between the link and the rename the file has a name of its own; were the
// program killed just then (SIGKILL), that name would stay behind. A child
// process takes the two steps, and finishes them even when the program is
// killed. Where no child can be made, they are taken here.
FileStatus LinkOverInChild(int fd, const std::string& target) {
  // The child blocks every signal that can be blocked: the hang-up that the
  // program's end sends to its terminal's processes must not stop it either.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(LinkOver(fd, target).error());
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) return LinkOver(fd, target);
  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == child && WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return Done{};
    return FileError{WEXITSTATUS(status)};
  }
  // The child's report is lost (SIGCHLD ignored): the target tells.
  return IsSameFile(fd, target) ? FileStatus(Done{}) : FileError{error::kDeviceIoError};
}
#endif

// The file a replacement is written to. Unnamed (O_TMPFILE) where the file
// system offers it: it only gets a name once it is complete, so a program
// killed while writing leaves nothing. Else a named one, removed by the
// destructor on every road where it has not taken the target's place.
class Temporary {
 public:
  static FileResult<Temporary> Create(const std::string& target, bool unnamed) {
#ifdef HEATSINK_UNNAMED_TEMPORARY
    if (unnamed && ::access("/proc/self/fd", X_OK) == 0) {
      const int fd = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd >= 0) return Temporary(fd, "", true);
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return FromErrno(errno, true);
    }
#else
    (void)unnamed;
#endif
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
      std::string name = UnpredictableName(target);
      const int fd =
          ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (fd >= 0) return Temporary(fd, std::move(name), false);
      if (errno != EEXIST) return FromErrno(errno, true);
    }
    return FileError{error::kPathFileAccessError};
  }

  Temporary(Temporary&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)), unnamed_(other.unnamed_) {
    other.name_.clear();
  }
  Temporary& operator=(Temporary&&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  int fd() const { return fd_; }

  // Puts the complete file in the target's place. The file must still be
  // open when it is unnamed: it is reached through its descriptor.
  FileStatus Publish(const std::string& target, bool replacing) {
#ifdef HEATSINK_UNNAMED_TEMPORARY
    if (unnamed_) {
      if (!replacing && LinkTo(fd_, target)) return Done{};
      if (!replacing && errno != EEXIST) return FromErrno(errno, true);
      return LinkOverInChild(fd_, target);
    }
#else
    (void)replacing;
#endif
    if (::rename(name_.c_str(), target.c_str()) != 0) return FromErrno(errno, true);
    name_.clear();
    return Done{};
  }

  FileStatus Close() {
    if (::close(std::exchange(fd_, -1)) != 0) return FromErrno(errno);
    return Done{};
  }

 private:
  Temporary(int fd, std::string name, bool unnamed)
      : fd_(fd), name_(std::move(name)), unnamed_(unnamed) {}

  int fd_;
  std::string name_;  // empty while unnamed, and once in the target's place
  bool unnamed_;
};

// Mode without set-user-ID and set-group-ID; the owner and group where the
// system lets this user give them (else the group alone, else neither).
bool GiveOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group) == 0; }

void KeepModeAndOwner(int fd, const SavePlan& plan) {
  // Where neither can be given, the file stays this user's, as a new one is.
  if (!GiveOwner(fd, plan.owner, plan.group)) GiveOwner(fd, static_cast<uid_t>(-1), plan.group);
  (void)::fchmod(fd, plan.mode & 01777);
}

FileStatus WriteReplacement(const SavePlan& plan, std::string_view content,
                            const SaveOptions& options) {
  FileResult<Temporary> created = Temporary::Create(plan.target, options.unnamed_temporary);
  if (!created) return FileError{created.error()};
  Temporary& temporary = created.value();
  const bool replacing = plan.way == SaveWay::Replace;
  if (replacing) KeepModeAndOwner(temporary.fd(), plan);
  if (FileStatus written = WriteAll(temporary.fd(), content); !written) return written;
  if (::fsync(temporary.fd()) != 0) return FromErrno(errno);
  if (FileStatus placed = temporary.Publish(plan.target, replacing); !placed) return placed;
  if (FileStatus closed = temporary.Close(); !closed) return closed;
  SyncDirectory(plan.target);
  return Done{};
}

// The one road that is not all-or-nothing. The new line is written over the
// old one before the rest is cut off, so a write that fails keeps as much of
// the old file as it can; every failure is still reported.
FileStatus WriteInPlace(const SavePlan& plan, std::string_view content) {
  const int fd = ::open(plan.target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileError{error::kPathFileAccessError};
  }
  FileStatus written = WriteAll(fd, content);
  if (written && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
    written = FromErrno(errno);
  if (!written) {
    ::close(fd);
    return written;
  }
  return SyncAndClose(fd);
}

}  // namespace

FileResult<SavePlan> PlanSave(const std::string& path) {
  if (path.find('\0') != std::string::npos) return FileError{error::kBadFileName};
  FileResult<LinkEnd> end = FollowLinks(path);
  if (!end) return FileError{end.error()};
  SavePlan plan;
  plan.target = std::move(end.value().target);
  if (!end.value().existing) return plan;
  const struct stat& info = *end.value().existing;
  if (!S_ISREG(info.st_mode)) return FileError{error::kPathFileAccessError};
  if (FileStatus writable = CheckWritable(plan.target, info); !writable)
    return FileError{writable.error()};
  plan.mode = info.st_mode;
  plan.owner = info.st_uid;
  plan.group = info.st_gid;
  const bool other_names = info.st_nlink > 1;
  plan.way =
      other_names || !DirectoryTakesNewFile(plan.target) ? SaveWay::WriteInPlace : SaveWay::Replace;
  return plan;
}

FileStatus SaveFile(const std::string& path, std::string_view content, SaveOptions options) {
  FileResult<SavePlan> plan = PlanSave(path);
  if (!plan) return FileError{plan.error()};
  if (plan.value().way == SaveWay::WriteInPlace) return WriteInPlace(plan.value(), content);
  FileStatus replaced = WriteReplacement(plan.value(), content, options);
  // A directory may refuse what its permission bits promised (a sticky
  // directory, a security module); the file itself may still be written.
  if (!replaced && replaced.error() == error::kPermissionDenied &&
      plan.value().way == SaveWay::Replace)
    return WriteInPlace(plan.value(), content);
  return replaced;
}

}  // namespace heatsink
