#include "posix/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>
#include <random>
#include <utility>
#include <vector>

// Unnamed temporary files need O_TMPFILE (and the /proc links to reach
// them); looking a name up without opening it needs O_PATH.
#if defined(O_TMPFILE)
#define HEATSINK_UNNAMED_TEMPORARY 1
#endif
#if defined(O_PATH)
#define HEATSINK_LOOK_UP_ONLY 1
#endif
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#define HEATSINK_EXTENDED_ATTRIBUTES 1
#endif

namespace heatsink {
namespace {

constexpr int kTemporaryNameTries = 100;
constexpr int kLockWaitMs = 1000;  // another save holding the file longer is a refusal
constexpr int kLockPollMs = 5;
constexpr int kOpenTries = 20;  // a file replaced again and again while this save waits
constexpr std::string_view kTemporaryPrefix = ".heatsink-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kTemporaryLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryRandomLength = 12;

// A descriptor that is closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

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

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsSameFile(int fd, const std::string& name) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(name.c_str(), &named) == 0 &&
         SameFile(open_file, named);
}

std::string ProcLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void SleepMs(int milliseconds) {
  const timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  ::nanosleep(&pause, nullptr);
}

// ---------------------------------------------------------------------------
// Where the name leads. The kernel follows the links: it alone knows which
// ones this user may follow (fs.protected_symlinks, permissions).

// The name looked up, without opening the file itself (a FIFO or a device
// must not notice).
Fd LookUp(const std::string& path) {
#ifdef HEATSINK_LOOK_UP_ONLY
  return Fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
#else
  return Fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
#endif
}

// Where the kernel found the file; nothing without /proc.
std::optional<std::string> WhereIs(int fd) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(ProcLink(fd).c_str(), buffer.data(), buffer.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// The looked-up file opened for writing, and for reading where allowed (an
// in-place write reads what it will cover). The kernel's answer is the
// permission check: mode, read-only mount, immutable file.
FileResult<Fd> OpenForWriting(int looked_up, const std::string& path) {
  constexpr int kFlags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  for (const int mode : {O_RDWR, O_WRONLY}) {
    Fd fd(::open(ProcLink(looked_up).c_str(), mode | kFlags));
    // Without /proc, by name again, and only if it is still the same file.
    if (!fd.ok() && errno == ENOENT) {
      fd.Reset(::open(path.c_str(), mode | kFlags));
      if (fd.ok() && !IsSameFile(fd.get(), path)) return FileError{error::kPathFileAccessError};
    }
    if (fd.ok()) return fd;
    if (errno != EACCES || mode == O_WRONLY) return FromErrno(errno);
  }
  return FileError{error::kPermissionDenied};
}

// The superuser passes every permission check, yet a file that grants
// nobody write permission has been protected on purpose: refused too.
bool ProtectedOnPurpose(const struct stat& info) {
  return ::geteuid() == 0 && (info.st_mode & 0222) == 0;
}

bool DirectoryTakesNewFile(const std::string& target) {
  return ::access(DirectoryOf(target).c_str(), W_OK | X_OK) == 0;
}

// A plan, and for an existing file the file itself, open for writing.
struct Opened {
  SavePlan plan;
  Fd file;
};

FileResult<Opened> Open(const std::string& path) {
  Opened opened;
  opened.plan.target = path;
  const Fd looked_up = LookUp(path);
  if (!looked_up.ok()) {
    // Nothing there yet (a dangling link too: the kernel decides at the save).
    if (errno == ENOENT) return opened;
    return FromErrno(errno);
  }
  struct stat info {};
  if (::fstat(looked_up.get(), &info) != 0) return FromErrno(errno);
  if (!S_ISREG(info.st_mode)) return FileError{error::kPathFileAccessError};
  FileResult<Fd> file = OpenForWriting(looked_up.get(), path);
  if (!file) return FileError{file.error()};
  if (ProtectedOnPurpose(info)) return FileError{error::kPermissionDenied};
  opened.file = std::move(file.value());
  opened.plan.mode = info.st_mode;
  opened.plan.owner = info.st_uid;
  opened.plan.group = info.st_gid;
  // A link is kept: the file is written where the kernel found it. Where
  // that place cannot be named, only an in-place write reaches it.
  std::optional<std::string> where;
  if (IsLink(path)) where = WhereIs(looked_up.get());
  if (where) opened.plan.target = *where;
  const bool unnamed_place = IsLink(path) && !where;
  const bool other_names = info.st_nlink > 1;
  opened.plan.way = unnamed_place || other_names || !DirectoryTakesNewFile(opened.plan.target)
                        ? SaveWay::WriteInPlace
                        : SaveWay::Replace;
  return opened;
}

// ---------------------------------------------------------------------------
// One writer at a time: every save holds an exclusive lock on the file it
// writes, from before it looks at the old record until the new one is in
// place.

// Permission denied when another save holds the file for longer than a
// second. A file system that keeps no locks has nothing to wait for.
FileStatus Lock(int fd) {
  // The wait is timed by the clock: on a busy machine each pause takes
  // longer than asked, and counting them would wait on for longer.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Done{};
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Done{};
    if (std::chrono::steady_clock::now() >= give_up) return FileError{error::kPermissionDenied};
    SleepMs(kLockPollMs);
  }
}

// The existing file, locked, and still the one the name leads to (the save
// that held the lock may have put another file in its place).
FileResult<Opened> OpenLocked(const std::string& path) {
  for (int attempt = 0; attempt < kOpenTries; ++attempt) {
    FileResult<Opened> opened = Open(path);
    if (!opened || !opened.value().file.ok()) return opened;
    if (FileStatus locked = Lock(opened.value().file.get()); !locked)
      return FileError{locked.error()};
    if (IsSameFile(opened.value().file.get(), path)) return opened;
  }
  return FileError{error::kPermissionDenied};
}

// ---------------------------------------------------------------------------
// Temporary files, and the ones that a save killed on its way left behind.

// A name no other save can have taken or guessed, as mkstemp makes them.
std::string UnpredictableName(const std::string& target) {
  std::random_device random;
  std::string name = DirectoryPrefix(target);
  name.append(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
    name.push_back(kTemporaryLetters[random() % kTemporaryLetters.size()]);
  name.append(kTemporarySuffix);
  return name;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
    return false;
  const std::string_view random = name.substr(kTemporaryPrefix.size(), kTemporaryRandomLength);
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return kTemporaryLetters.find(c) != std::string_view::npos; });
}

// Removes one temporary file if no save holds its lock: its save was killed.
void RemoveIfAbandoned(int directory, const char* name) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  Fd fd(::openat(directory, name, O_RDONLY | kFlags));
  if (!fd.ok()) fd.Reset(::openat(directory, name, O_WRONLY | kFlags));
  struct stat open_file {};
  if (!fd.ok() || ::fstat(fd.get(), &open_file) != 0 || !S_ISREG(open_file.st_mode)) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // in use, or no locks to tell
  struct stat named {};
  if (::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open_file, named))
    ::unlinkat(directory, name, 0);
}

void ClearAbandonedTemporaries(const std::string& target) {
  DIR* directory = ::opendir(DirectoryOf(target).c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = ::readdir(directory))
    if (IsTemporaryName(entry->d_name)) RemoveIfAbandoned(::dirfd(directory), entry->d_name);
  ::closedir(directory);
}

// A fresh temporary file is locked before anything is written to it. A
// named one that a clearing save removed in between is given up.
bool LockFresh(int fd, const std::string& name) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  return name.empty() || IsSameFile(fd, name);
}

#ifdef HEATSINK_UNNAMED_TEMPORARY
bool LinkTo(int fd, const std::string& name) {
  return ::linkat(AT_FDCWD, ProcLink(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A link cannot replace a name: the unnamed file is linked under a name of
// its own, which is renamed over the target (or removed when that fails).
// The name shares the file's lock, so no other save takes it for abandoned.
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

// Between the link and the rename the file has a name of its own; were the
// program killed just then (SIGKILL), that name would stay behind until the
// next save clears it. A child process takes the two steps, and finishes
// them even when the program alone is killed. Where no child can be made,
// they are taken here.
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

// The file a replacement is written to, locked while it is in use.
// Unnamed (O_TMPFILE) where the file system offers it: it only gets a name
// once it is complete, so a program killed while writing leaves nothing.
// Else a named one, removed by the destructor on every road where it has
// not taken the target's place, and by the next save if this one is killed.
class Temporary {
 public:
  static FileResult<Temporary> Create(const std::string& target, bool unnamed) {
#ifdef HEATSINK_UNNAMED_TEMPORARY
    if (unnamed && ::access("/proc/self/fd", X_OK) == 0) {
      Fd fd(::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
      if (fd.ok() && LockFresh(fd.get(), "")) return Temporary(std::move(fd), "", true);
      if (!fd.ok() && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return FromErrno(errno, true);
    }
#else
    (void)unnamed;
#endif
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
      std::string name = UnpredictableName(target);
      Fd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
      if (fd.ok() && LockFresh(fd.get(), name)) return Temporary(std::move(fd), std::move(name));
      if (!fd.ok() && errno != EEXIST) return FromErrno(errno, true);
    }
    return FileError{error::kPathFileAccessError};
  }

  Temporary(Temporary&& other) noexcept
      : fd_(std::move(other.fd_)), name_(std::move(other.name_)), unnamed_(other.unnamed_) {
    other.name_.clear();
  }
  Temporary& operator=(Temporary&&) = delete;
  ~Temporary() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  int fd() const { return fd_.get(); }

  // Puts the complete file in the target's place. The file must still be
  // open when it is unnamed: it is reached through its descriptor.
  FileStatus Publish(const std::string& target, bool replacing) {
#ifdef HEATSINK_UNNAMED_TEMPORARY
    if (unnamed_) {
      if (!replacing && LinkTo(fd(), target)) return Done{};
      if (!replacing && errno != EEXIST) return FromErrno(errno, true);
      return LinkOverInChild(fd(), target);
    }
#else
    (void)replacing;
#endif
    if (::rename(name_.c_str(), target.c_str()) != 0) return FromErrno(errno, true);
    name_.clear();
    return Done{};
  }

  FileStatus Close() {
    if (::close(fd_.Release()) != 0) return FromErrno(errno);
    return Done{};
  }

 private:
  Temporary(Fd fd, std::string name, bool unnamed = false)
      : fd_(std::move(fd)), name_(std::move(name)), unnamed_(unnamed) {}

  Fd fd_;
  std::string name_;  // empty while unnamed, and once in the target's place
  bool unnamed_;
};

// ---------------------------------------------------------------------------
// Writing.

// How far a write got: the bytes put down, and what stopped it.
struct Written {
  std::size_t bytes = 0;
  FileStatus status = Done{};
};

Written WriteAllAt(int fd, std::string_view content, off_t offset) {
  Written written;
  while (written.bytes < content.size()) {
    const std::string_view rest = content.substr(written.bytes);
    const ssize_t n =
        ::pwrite(fd, rest.data(), rest.size(), offset + static_cast<off_t>(written.bytes));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {written.bytes, FromErrno(errno)};
    if (n == 0) return {written.bytes, FileError{error::kDiskFull}};
    written.bytes += static_cast<std::size_t>(n);
  }
  return written;
}

FileStatus WriteAll(int fd, std::string_view content) { return WriteAllAt(fd, content, 0).status; }

void SyncDirectory(const std::string& target) {
  const Fd fd(::open(DirectoryOf(target).c_str(), O_RDONLY | O_CLOEXEC));
  // The file is in place already; a failure here only weakens durability.
  if (fd.ok()) (void)::fsync(fd.get());
}

#ifdef HEATSINK_EXTENDED_ATTRIBUTES
// The names of a file's extended attributes; none where it has no place for them.
std::vector<std::string> AttributeNames(int fd) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0) return {};
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return {};  // the list grew meanwhile: ask again
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    names.emplace_back(list.data() + at);
    at += names.back().size() + 1;
  }
  return names;
}

bool CopyAttribute(int from, int to, const std::string& name) {
  std::vector<char> value;
  for (;;) {
    const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return false;
  }
  return ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
}

// The old file's extended attributes, its access ACL among them, on the new
// one; and none of its own (a default ACL of the directory would widen or
// narrow who may read it).
bool KeepAttributes(int old_file, int new_file) {
  const std::vector<std::string> kept = AttributeNames(old_file);
  for (const std::string& name : kept)
    if (!CopyAttribute(old_file, new_file, name)) return false;
  for (const std::string& name : AttributeNames(new_file))
    if (std::find(kept.begin(), kept.end(), name) == kept.end() &&
        ::fremovexattr(new_file, name.c_str()) != 0)
      return false;
  return true;
}
#else
bool KeepAttributes(int, int) { return true; }
#endif

// Gives the new file what protects the old one: owner and group, extended
// attributes and ACL, and the mode without set-user-ID and set-group-ID.
// False when any of it cannot be given. The owner goes first: a change of
// owner drops file capabilities, and the mode after the ACL keeps its mask.
bool KeepProtection(int old_file, int new_file, const SavePlan& plan) {
  if (::fchown(new_file, plan.owner, plan.group) != 0) return false;
  if (!KeepAttributes(old_file, new_file)) return false;
  return ::fchmod(new_file, plan.mode & 01777) == 0;
}

// Writes content to a new temporary file and puts it in the target's
// place. Nothing (no status) when the old file's protection could not be
// kept on a new one: then only an in-place write keeps it.
std::optional<FileStatus> WriteReplacement(const Opened& old, std::string_view content,
                                           const SaveOptions& options) {
  const std::string& target = old.plan.target;
  FileResult<Temporary> created = Temporary::Create(target, options.unnamed_temporary);
  if (!created) return FileError{created.error()};
  Temporary& temporary = created.value();
  const bool replacing = old.file.ok();
  if (replacing && !KeepProtection(old.file.get(), temporary.fd(), old.plan)) return std::nullopt;
  if (FileStatus written = WriteAll(temporary.fd(), content); !written) return written;
  if (::fsync(temporary.fd()) != 0) return FromErrno(errno);
  if (FileStatus placed = temporary.Publish(target, replacing); !placed) return placed;
  if (FileStatus closed = temporary.Close(); !closed) return closed;
  SyncDirectory(target);
  return Done{};
}

// The bytes of the old record that a write of `size` bytes covers; nothing
// when the file may not be read.
std::optional<std::string> ReadCovered(int fd, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// After a failed in-place write: the old record's bytes back where the new
// ones went, and the old length. Where that fails too, an empty file, which
// no load takes for a record: never a mix of old and new values.
void PutBack(int fd, const std::optional<std::string>& old, off_t old_size, std::size_t covered) {
  if (old) {
    const std::string_view back = std::string_view(*old).substr(0, covered);
    const bool rewritten = WriteAllAt(fd, back, 0).status.ok();
    // Only a file that grew is cut back: cutting never fails for lack of room.
    const bool grew = static_cast<off_t>(covered) > old_size;
    if (rewritten && (!grew || ::ftruncate(fd, old_size) == 0)) return;
  }
  // Nothing is left to try when even this fails; the save reports its
  // first failure either way.
  if (::ftruncate(fd, 0) != 0) return;
}

// The road that cannot be all-or-nothing: the whole new record is written
// over the old one before the rest is cut off; a failure puts the old one
// back, and is reported.
FileStatus WriteInPlace(const Opened& old, std::string_view content) {
  const int fd = old.file.get();
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FromErrno(errno);
  const std::optional<std::string> covered = ReadCovered(fd, content.size());
  Written written = WriteAllAt(fd, content, 0);
  if (written.status && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
    written.status = FromErrno(errno);
  if (written.status && ::fsync(fd) != 0) written.status = FromErrno(errno);
  if (!written.status) PutBack(fd, covered, info.st_size, written.bytes);
  return written.status;
}

// Over an existing file: replaced where that keeps everything, else in place.
FileStatus SaveOver(const Opened& old, std::string_view content, const SaveOptions& options) {
  ClearAbandonedTemporaries(old.plan.target);
  if (old.plan.way == SaveWay::WriteInPlace) return WriteInPlace(old, content);
  const std::optional<FileStatus> replaced = WriteReplacement(old, content, options);
  if (!replaced) return WriteInPlace(old, content);
  // A directory may refuse what its permission bits promised (a sticky
  // directory, a security module); the file itself may still be written.
  if (!*replaced && replaced->error() == error::kPermissionDenied)
    return WriteInPlace(old, content);
  return *replaced;
}

// A dangling link: the kernel makes the file where the link leads, if this
// user may follow it; the save then replaces that empty file. A save that
// fails removes it again.
FileStatus SaveThroughDanglingLink(const std::string& path, std::string_view content,
                                   const SaveOptions& options) {
  const Fd made(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!made.ok()) return FromErrno(errno, true);
  const std::optional<std::string> where = WhereIs(made.get());
  FileResult<Opened> opened = OpenLocked(path);
  FileStatus saved =
      opened ? SaveOver(opened.value(), content, options) : FileStatus(FileError{opened.error()});
  struct stat info {};
  if (!saved && where && ::fstat(made.get(), &info) == 0 && info.st_size == 0 &&
      IsSameFile(made.get(), *where))
    ::unlink(where->c_str());
  return saved;
}

}  // namespace

FileResult<SavePlan> PlanSave(const std::string& path) {
  if (path.find('\0') != std::string::npos) return FileError{error::kBadFileName};
  FileResult<Opened> opened = Open(path);
  if (!opened) return FileError{opened.error()};
  return opened.value().plan;
}

FileStatus SaveFile(const std::string& path, std::string_view content, SaveOptions options) {
  if (path.find('\0') != std::string::npos) return FileError{error::kBadFileName};
  FileResult<Opened> opened = OpenLocked(path);
  if (!opened) return FileError{opened.error()};
  if (opened.value().file.ok()) return SaveOver(opened.value(), content, options);
  if (IsLink(path)) return SaveThroughDanglingLink(path, content, options);
  ClearAbandonedTemporaries(path);
  // A new file has no protection to keep: there is always a status.
  return *WriteReplacement(opened.value(), content, options);
}

}  // namespace heatsink
