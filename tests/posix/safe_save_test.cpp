// The save decision, case by case, on real files: what each save leaves on
// disk (contents, mode, links, inode) and that no other file appears. Every
// case runs both with the unnamed temporary file and with a named one.
// Cases the machine cannot set up (a mount, a second user) say why they skip.
#include "posix/safe_save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "support/temp_dir.h"

namespace heatsink {
namespace {

// The new content is 29 bytes long and the old one 25, so a save in place has to lengthen the
// file, and both exceed the 8-byte limit used below.
const std::string kLine = "1,125,25,30,1.5,.5,1.33,0,0\r\n";
const std::string kOld = "2,0,40,5,0,.3,-2.3,30,0\r\n";
// Serves as both the user and the group number.
constexpr uid_t kNobody = 65534;

enum class RunAs { Self, OtherUser };  // OtherUser: a child without root's powers

// The defaults describe an ordinary replacement: the save succeeds, the content is new, mode 0640
// is kept and the file is a different inode. Each case names only what differs, and its designated
// initializers have to follow the order of these fields.
struct Case {
  const char* what;
  // Makes the files under ./here and ./elsewhere; returns why the case
  // cannot run here, or nothing.
  std::function<std::optional<std::string>()> prepare;
  std::string path = "here/F.USR";       // the name the user saves to
  int error = 0;                         // 0: the save succeeds
  SaveWay way = SaveWay::Replace;        // what PlanSave decides (when it decides)
  std::string written = "here/F.USR";    // the file the content goes to
  std::string content = kLine;           // its content afterwards
  mode_t mode = 0640;                    // its mode afterwards
  bool same_inode = false;               // it is the same file as before
  std::set<std::string> new_names = {};  // besides these, no name appears or goes
  RunAs run_as = RunAs::Self;
  rlim_t file_size_limit = RLIM_INFINITY;
};

class SaveDecision : public test::InTempDir {
 protected:
  void SetUp() override {
    test::InTempDir::SetUp();
    // With this mask a new file created with 0666 ends up as 0644, whatever mask the tests were
    // started with. The mask belongs to the whole process, so TearDown puts the old one back.
    old_umask_ = ::umask(022);
    std::filesystem::create_directory("here");
    std::filesystem::create_directory("elsewhere");
  }
  void TearDown() override {
    // A mount still in place has to go before the base class finishes. MNT_DETACH works even if
    // something in it is still open.
    if (mounted_) ::umount2((dir_ / "here").c_str(), MNT_DETACH);
    ::umask(old_umask_);
    test::InTempDir::TearDown();
  }

  // A small tmpfs on ./here, or the reason there can be none.
  std::optional<std::string> MountHere(const char* size) {
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", (dir_ / "here").c_str(), "tmpfs", 0, options.c_str()) != 0)
      return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    mounted_ = true;
    ::chmod("here", 0755);
    return std::nullopt;
  }
  std::optional<std::string> RemountHereReadOnly() {
    // MS_REMOUNT changes the flags of the mount already there, so files written before it remain.
    if (::mount(nullptr, (dir_ / "here").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("cannot remount read-only: ") + std::strerror(errno);
    return std::nullopt;
  }

  // Runs the save in a child process, so that a file-size limit or another
  // user's ids stay there. Returns the run-time error number (0: saved).
  static int SaveInChild(const Case& c, const SaveOptions& options) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The group has to change first: after setuid the process has no right left to change it.
      // When the tests do not run as root, the child simply stays the user it is.
      if (c.run_as == RunAs::OtherUser && ::geteuid() == 0 &&
          (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(255);
      if (c.file_size_limit != RLIM_INFINITY) {
        // By default a write past the limit kills the process with SIGXFSZ; with the signal
        // ignored the write fails with EFBIG, which the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.file_size_limit, c.file_size_limit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      ::_exit(SaveFile(c.path, kLine, options).error());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status has only 8 bits, so 256 plus the signal number cannot be mistaken for an
    // error number. 255 means that the child could not change its user.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
  }

  mode_t old_umask_ = 0;
  bool mounted_ = false;
};

void PutFile(const std::string& name, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, so the bytes are in the file
  // and it is closed before anyone looks at it.
  std::ofstream(name, std::ios::binary) << bytes;
}

// The mode is set after writing, so the umask does not change it and even a 0444 file can be
// filled first. It returns nothing to report, so a `prepare` step can consist of this call alone.
std::optional<std::string> Write(const std::string& name, const std::string& bytes, mode_t mode) {
  PutFile(name, bytes);
  ::chmod(name.c_str(), mode);
  return std::nullopt;
}

// Returns the reason to skip, or nothing when the process already is root.
std::optional<std::string> NeedRoot(const char* why) {
  if (::geteuid() != 0) return std::string("needs root: ") + why;
  return std::nullopt;
}

struct stat Stat(const std::string& name) {
  // Zeroed first, so a missing file shows inode 0; the test below uses that to mean "was not
  // there". stat() follows links and so describes the target.
  struct stat info {};
  ::stat(name.c_str(), &info);
  return info;
}

std::string LinkText(const std::string& name) {
  // readlink() adds no terminator, so the length it returns makes the string. A name that is
  // missing or is no link gives an empty string.
  char buffer[256] = {};
  const ssize_t length = ::readlink(name.c_str(), buffer, sizeof buffer - 1);
  return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

// `prepare` steps that need a mount capture these functions by value: the list outlives the call,
// and the references may be bound to temporaries that are gone by then.
std::vector<Case> Cases(const std::function<std::optional<std::string>(const char*)>& mount,
                        const std::function<std::optional<std::string>()>& remount_ro) {
  std::vector<Case> cases;
  cases.push_back({.what = "new file",
                   .prepare = [] { return std::nullopt; },
                   .way = SaveWay::NewFile,
                   .mode = 0644,
                   .new_names = {"F.USR"}});
  // All defaults: a new inode takes the name, with the old mode 0640.
  cases.push_back(
      {.what = "writable file", .prepare = [] { return Write("here/F.USR", kOld, 0640); }});
  // The kernel would let root write this file, so the refusal has to come from the mode itself,
  // which has no write bit.
  cases.push_back({.what = "write-protected file (refused even for root)",
                   .prepare = [] { return Write("here/F.USR", kOld, 0444); },
                   .error = error::kPermissionDenied,
                   .content = kOld,
                   .mode = 0444,
                   .same_inode = true});
  // Only the set-user-ID bit goes; the permission bits stay, so 04755 becomes 0755.
  cases.push_back({.what = "set-user-ID file loses the bit",
                   .prepare = [] { return Write("here/F.USR", kOld, 04755); },
                   .mode = 0755});
  // The replacement has to happen in the directory of the target. Replacing the name in ./here
  // would turn the link into a plain file and leave the target with its old content.
  cases.push_back({.what = "symbolic link to a file",
                   .prepare =
                       [] {
                         Write("elsewhere/REAL.USR", kOld, 04750);
                         ::symlink("../elsewhere/REAL.USR", "here/F.USR");
                         return std::nullopt;
                       },
                   .written = "elsewhere/REAL.USR",
                   .mode = 0750});
  // The link remains and the file appears where it points, so the new name is expected in
  // ./elsewhere and not beside the link.
  cases.push_back({.what = "dangling symbolic link",
                   .prepare =
                       [] {
                         ::symlink("../elsewhere/MADE.USR", "here/F.USR");
                         return std::nullopt;
                       },
                   .way = SaveWay::NewFile,
                   .written = "elsewhere/MADE.USR",
                   .mode = 0644,
                   .new_names = {"MADE.USR"}});
  // A new inode under one name would leave the other name with the old content, so the file is
  // written in place.
  cases.push_back({.what = "hard-linked file",
                   .prepare =
                       [] {
                         Write("here/F.USR", kOld, 0640);
                         ::link("here/F.USR", "elsewhere/OTHER");
                         return std::nullopt;
                       },
                   .way = SaveWay::WriteInPlace,
                   .same_inode = true});
  cases.push_back({.what = "writable file in a read-only directory",
                   .prepare =
                       [] {
                         Write("here/F.USR", kOld, 0640);
                         // The child runs as nobody and has to own the file to write it with mode
                         // 0640. Without root the file already belongs to the user who runs the
                         // save.
                         if (::geteuid() == 0 && ::chown("here/F.USR", kNobody, kNobody) != 0)
                           return std::optional<std::string>("cannot give the file to nobody");
                         ::chmod("here", 0555);
                         return std::optional<std::string>();
                       },
                   .way = SaveWay::WriteInPlace,
                   .same_inode = true,
                   .run_as = RunAs::OtherUser});
  // Group nobody may write through mode 0664, but a replacement made by nobody would belong to
  // nobody. The directory is open to everyone, so the owner is the only reason against replacing
  // the file.
  cases.push_back({.what = "another owner's file that this user may write is written in place",
                   .prepare =
                       [] {
                         if (auto why = NeedRoot("only root gives a file away")) return why;
                         Write("here/F.USR", kOld, 0664);
                         ::chown("here/F.USR", 0, kNobody);
                         ::chmod("here", 0777);
                         return std::optional<std::string>();
                       },
                   .way = SaveWay::WriteInPlace,
                   .mode = 0664,
                   .same_inode = true,
                   .run_as = RunAs::OtherUser});
  // Runs as root: the replacement starts out as root's file and has to be given to the old owner
  // and group, which are compared after the save.
  cases.push_back({.what = "file owned by another user keeps its owner",
                   .prepare =
                       [] {
                         if (auto why = NeedRoot("only root gives a file away")) return why;
                         Write("here/F.USR", kOld, 0664);
                         ::chown("here/F.USR", kNobody, kNobody);
                         return std::optional<std::string>();
                       },
                   .mode = 0664});
  cases.push_back({.what = "read-only mount",
                   .prepare =
                       [mount, remount_ro] {
                         if (auto why = mount("64k")) return why;
                         // Has to come between the two mounts: after the remount nothing can be
                         // created here.
                         Write("here/F.USR", kOld, 0640);
                         return remount_ro();
                       },
                   .error = error::kPermissionDenied,
                   .content = kOld,
                   .same_inode = true});
  // The limit of 8 bytes is below the 29 of the new content, so the temporary file cannot be
  // completed and the old file has to stay as it was.
  cases.push_back({.what = "file-size limit (EFBIG)",
                   .prepare = [] { return Write("here/F.USR", kOld, 0640); },
                   .error = error::kDiskFull,
                   .content = kOld,
                   .same_inode = true,
                   .file_size_limit = 8});
  // At most 8 of the 29 bytes can reach the file before the write fails. Putting the old bytes
  // back stays within the same limit, so it can still succeed.
  cases.push_back({.what = "file-size limit on the in-place road",
                   .prepare =
                       [] {
                         Write("here/F.USR", kOld, 0640);
                         ::link("here/F.USR", "elsewhere/OTHER");
                         return std::nullopt;
                       },
                   .error = error::kDiskFull,
                   .way = SaveWay::WriteInPlace,
                   .content = kOld,  // the bytes written over are put back
                   .same_inode = true,
                   .file_size_limit = 8});
  cases.push_back({.what = "full file system (ENOSPC)",
                   .prepare =
                       [mount] {
                         if (auto why = mount("16k")) return why;
                         Write("here/F.USR", kOld, 0640);
                         std::ofstream filler("here/filler", std::ios::binary);
                         const std::string block(4096, 'x');
                         // Flushing each block shows a full file system at once, and the failed
                         // stream ends the loop. 64 blocks of 4096 bytes are 256 KiB, far more
                         // than the 16 KiB there are.
                         for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
                         return std::optional<std::string>();
                       },
                   .error = error::kDiskFull,
                   .content = kOld,
                   .same_inode = true});
  // Occupies 300 names in advance. The save has to succeed all the same, and the comparison of
  // names shows that none of them disappears.
  cases.push_back({.what = "temporary names taken in advance", .prepare = [] {
                     Write("here/F.USR", kOld, 0640);
                     for (int i = 0; i < 100; ++i) {
                       const std::string n = std::to_string(i);
                       PutFile("here/.heatsink-" + n + ".tmp", "x");
                       PutFile("here/.heatsink-1-" + n + ".tmp", "x");
                       PutFile("here/.F.USR." + n, "x");
                     }
                     return std::nullopt;
                   }});
  return cases;
}

TEST_F(SaveDecision, EveryCaseLeavesWhatItShould) {
  if (::geteuid() == 0) ::chmod(".", 0755);  // a child as nobody must reach its files
  for (bool unnamed : {true, false}) {
    const SaveOptions options{.unnamed_temporary = unnamed};
    // Mounting needs the fixture, so the list of cases gets it through these functions.
    const auto mount = [this](const char* size) { return MountHere(size); };
    const auto remount = [this] { return RemountHereReadOnly(); };
    for (const Case& c : Cases(mount, remount)) {
      SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed temporary" : ", named temporary"));
      if (const std::optional<std::string> why = c.prepare()) {
        // Only printed, since GTEST_SKIP would leave the whole test and drop the cases that
        // remain.
        std::printf("[ SKIPPED  ] %s: %s\n", c.what, why->c_str());
      } else {
        const bool was_link = LinkText(c.path) != "";
        const std::string link_before = LinkText(c.path);
        // Looks at the file the content goes to, not at the name saved to, because the two differ
        // for links.
        const struct stat before = Stat(c.written);
        const std::set<std::string> here_before = Names("here");
        const std::set<std::string> elsewhere_before = Names("elsewhere");

        // PlanSave runs in this process, with its own user and no size limit, so its answer is
        // compared only where the child saves under the same conditions.
        if (c.run_as == RunAs::Self && c.file_size_limit == RLIM_INFINITY) {
          const FileResult<SavePlan> plan = PlanSave(c.path);
          // A full disk shows only when bytes are written, so the plan still succeeds there; the
          // other refusals are known at planning time.
          EXPECT_EQ(plan.error(), c.error == error::kDiskFull ? 0 : c.error);
          if (plan) {
            EXPECT_EQ(static_cast<int>(plan.value().way), static_cast<int>(c.way));
            // Where the kernel found the file; a name with nothing there yet is
            // the name itself (the kernel follows a dangling link at the save).
            if (before.st_ino != 0) {
              // Compares the files and not the spelling, so the plan may name the target by
              // another path.
              EXPECT_TRUE(std::filesystem::equivalent(plan.value().target, c.written));
            } else {
              EXPECT_EQ(plan.value().target, c.path);
            }
          }
        }
        EXPECT_EQ(SaveInChild(c, options), c.error);

        EXPECT_EQ(ReadFile(c.written), c.content);
        const struct stat after = Stat(c.written);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        if (c.same_inode) {
          EXPECT_EQ(after.st_ino, before.st_ino);
        } else if (before.st_ino != 0) {
          // An unchanged inode would mean that the file was overwritten instead of replaced.
          EXPECT_NE(after.st_ino, before.st_ino);
        }
        // A file that was not there before has no owner or link count to compare. For the
        // hard-linked file the count has to stay at 2.
        if (before.st_ino != 0) {
          EXPECT_EQ(after.st_uid, before.st_uid);
          EXPECT_EQ(after.st_gid, before.st_gid);
          EXPECT_EQ(after.st_nlink, before.st_nlink);
        }
        if (was_link) {
          EXPECT_EQ(LinkText(c.path), link_before);  // still the same link
        }

        std::set<std::string> here_expected = here_before;
        std::set<std::string> elsewhere_expected = elsewhere_before;
        // New names are expected in the directory of the written file, so for the dangling link
        // MADE.USR is added to ./elsewhere only.
        for (const std::string& name : c.new_names)
          (c.written.starts_with("here/") ? here_expected : elsewhere_expected).insert(name);
        // Equal sets rule out both a temporary file left behind and a name that vanished, after
        // failed saves as well.
        EXPECT_EQ(Names("here"), here_expected);
        EXPECT_EQ(Names("elsewhere"), elsewhere_expected);
      }
      // A fresh start for the next case.
      if (mounted_) {
        ::umount2((dir_ / "here").c_str(), MNT_DETACH);
        // Cleared so that neither the next round nor TearDown unmounts a second time.
        mounted_ = false;
      }
      ::chmod("here", 0755);
      // Needs the two steps before it: a mount point cannot be removed, and an ordinary user
      // cannot delete entries from a directory with mode 0555.
      std::filesystem::remove_all("here");
      std::filesystem::remove_all("elsewhere");
      std::filesystem::create_directory("here");
      std::filesystem::create_directory("elsewhere");
    }
  }
}

// None of these names leads to a regular file or a place for one: a directory, a pipe, a link to
// itself, a missing directory and a name with a NUL byte. The save has to return its error without
// blocking, as opening a pipe with no reader can, and without changing ./here.
TEST_F(SaveDecision, NamesThatCannotBeSaved) {
  std::filesystem::create_directory("here/DIR.USR");
  ::mkfifo("here/FIFO.USR", 0644);
  ::symlink("LOOP.USR", "here/LOOP.USR");
  struct Refused {
    std::string path;
    int error;
  };
  // The explicit length of 12 keeps the NUL inside the last name; built from the literal alone,
  // the string would end at "here/N".
  const Refused cases[] = {
      {"here/DIR.USR", error::kPathFileAccessError},
      {"here/FIFO.USR", error::kPathFileAccessError},
      {"here/LOOP.USR", error::kPathFileAccessError},
      {"here/nodir/F.USR", error::kPathNotFound},
      {std::string("here/N\0L.USR", 12), error::kBadFileName},
  };
  // Taken once, since after each refusal the directory has to hold exactly the names it began
  // with.
  const std::set<std::string> names = Names("here");
  for (const Refused& c : cases) {
    EXPECT_EQ(SaveFile(c.path, kLine).error(), c.error) << c.path;
    EXPECT_EQ(Names("here"), names) << c.path;
  }
}

}  // namespace
}  // namespace heatsink
