// Saves against a hostile or unusual system: links planted by another user,
// files guarded by ACLs and extended attributes, two programs saving one
// name at once, and temporary files left by saves that were killed.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include "posix/safe_save.h"
#include "support/temp_dir.h"

namespace heatsink {
namespace {

const std::string kLine = "1,125,25,30,1.5,.5,1.33,0,0\r\n";
const std::string kOther = "4,150,40,20,1,.25,3.5\r\n";
const std::string kOld = "2,0,40,5,0,.3,-2.3,30,0\r\n";
constexpr uid_t kNobody = 65534;

// Runs body in a child process; its exit status, or 256 + the signal that ended it.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 256 + WTERMSIG(status);
}

class SaveGuards : public test::InTempDir {
 protected:
  void SetUp() override {
    test::InTempDir::SetUp();
    ::chmod(".", 0755);  // a child as nobody must reach its files
  }
  void TearDown() override {
    if (protected_symlinks_) SetProtectedSymlinks(*protected_symlinks_);
    test::InTempDir::TearDown();
  }

  // fs.protected_symlinks on, put back at the end; the reason when it cannot be set.
  std::optional<std::string> ProtectSymlinks() {
    std::ifstream in(kProtectedSymlinks);
    std::string was;
    if (!(in >> was)) return std::string("no ") + kProtectedSymlinks;
    if (!SetProtectedSymlinks(std::string("1")))
      return std::string("cannot set ") + kProtectedSymlinks + ": " + std::strerror(errno);
    protected_symlinks_ = was;
    return std::nullopt;
  }
  static bool SetProtectedSymlinks(const std::string& value) {
    std::ofstream out(kProtectedSymlinks);
    out << value << std::flush;
    return static_cast<bool>(out);
  }

  static constexpr const char* kProtectedSymlinks = "/proc/sys/fs/protected_symlinks";
  std::optional<std::string> protected_symlinks_;
};

struct stat Stat(const std::string& name) {
  struct stat info {};
  ::stat(name.c_str(), &info);
  return info;
}

// A planted link: made by nobody, in a sticky directory anyone may write.
TEST_F(SaveGuards, LinksTheKernelRefusesAreRefusedAndChangeNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: only root gives a link to another user";
  if (auto why = ProtectSymlinks()) GTEST_SKIP() << *why;
  std::filesystem::create_directory("victim");
  WriteFile("victim/SECRET.USR", kOld);
  ::chmod("victim/SECRET.USR", 0600);
  std::filesystem::create_directory("sticky");
  ::chmod("sticky", 01777);
  struct Planted {
    const char* name;
    const char* leads_to;
  };
  for (const Planted& p : {Planted{"sticky/EVIL.USR", "../victim/SECRET.USR"},
                           Planted{"sticky/DANGLING.USR", "../victim/MADE.USR"}}) {
    ASSERT_EQ(::symlink(p.leads_to, p.name), 0);
    ASSERT_EQ(::lchown(p.name, kNobody, kNobody), 0);
    EXPECT_EQ(SaveFile(p.name, kLine).error(), error::kPermissionDenied) << p.name;
  }
  EXPECT_EQ(ReadFile("victim/SECRET.USR"), kOld);
  EXPECT_EQ(Names("victim"), std::set<std::string>{"SECRET.USR"});
  EXPECT_EQ(Names("sticky"), (std::set<std::string>{"DANGLING.USR", "EVIL.USR"}));
  // The planter's own save follows the same link: the kernel allows it.
  EXPECT_EQ(InChild([] {
              if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 255;
              return SaveFile("sticky/DANGLING.USR", kLine).error();
            }),
            error::kPermissionDenied);  // nobody may not write in victim/
  ::chmod("victim", 0777);
  EXPECT_EQ(InChild([] {
              if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 255;
              return SaveFile("sticky/DANGLING.USR", kLine).error();
            }),
            0);
  EXPECT_EQ(ReadFile("victim/MADE.USR"), kLine);
}

// An ACL as the kernel keeps it in system.posix_acl_access.
std::string AclEntries(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string blob;
  const auto put = [&blob](auto value) {
    blob.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  put(std::uint32_t{2});  // the format's version
  for (const auto& [tag, perm, id] : entries) {
    put(static_cast<std::uint16_t>(tag));
    put(static_cast<std::uint16_t>(perm));
    put(id);
  }
  return blob;
}

constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10,
                        kOthers = 0x20, kNoId = 0xFFFFFFFF;
constexpr const char* kAccessAcl = "system.posix_acl_access";

std::optional<std::string> Attribute(const std::string& file, const char* name) {
  char value[512];
  const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

TEST_F(SaveGuards, AReplacementKeepsTheAclAndExtendedAttributes) {
  const std::string acl = AclEntries({{kUserObj, 6, kNoId},
                                      {kUser, 6, 1234},
                                      {kGroupObj, 4, kNoId},
                                      {kMask, 6, kNoId},
                                      {kOthers, 0, kNoId}});
  WriteFile("F.USR", kOld);
  ::chmod("F.USR", 0640);
  if (::setxattr("F.USR", kAccessAcl, acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  if (::setxattr("F.USR", "user.origin", "bench 3", 7, 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
    const ino_t before = Stat("F.USR").st_ino;
    ASSERT_TRUE(SaveFile("F.USR", kLine, {.unnamed_temporary = unnamed}).ok());
    EXPECT_EQ(ReadFile("F.USR"), kLine);
    EXPECT_NE(Stat("F.USR").st_ino, before);  // replaced, not written over
    EXPECT_EQ(Attribute("F.USR", kAccessAcl), acl);
    EXPECT_EQ(Attribute("F.USR", "user.origin"), "bench 3");
    EXPECT_EQ(Stat("F.USR").st_mode & 07777, 0660u);  // the group bits are the mask
  }
}

TEST_F(SaveGuards, ADirectorysDefaultAclGivesTheReplacementNothing) {
  const std::string wide = AclEntries({{kUserObj, 7, kNoId},
                                       {kUser, 7, 1234},
                                       {kGroupObj, 7, kNoId},
                                       {kMask, 7, kNoId},
                                       {kOthers, 7, kNoId}});
  std::filesystem::create_directory("shared");
  if (::setxattr("shared", "system.posix_acl_default", wide.data(), wide.size(), 0) != 0)
    GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  // A file made before the directory had its default ACL.
  ASSERT_EQ(::removexattr("shared", "system.posix_acl_default"), 0);
  WriteFile("shared/F.USR", kOld);
  ::chmod("shared/F.USR", 0600);
  ASSERT_EQ(::setxattr("shared", "system.posix_acl_default", wide.data(), wide.size(), 0), 0);
  ASSERT_TRUE(SaveFile("shared/F.USR", kLine).ok());
  EXPECT_EQ(ReadFile("shared/F.USR"), kLine);
  EXPECT_EQ(Attribute("shared/F.USR", kAccessAcl), std::nullopt);
  EXPECT_EQ(Stat("shared/F.USR").st_mode & 07777, 0600u);
}

// Two programs save one hard-linked name (the in-place road) at the same
// moment, again and again: the file always holds one whole record.
TEST_F(SaveGuards, TwoSavesOfOneNameNeverMix) {
  WriteFile("F.USR", kOld);
  ASSERT_EQ(::link("F.USR", "OTHER"), 0);
  for (int round = 0; round < 200; ++round) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t savers[2];
    for (int i = 0; i < 2; ++i) {
      savers[i] = ::fork();
      if (savers[i] == 0) {
        char go;
        ::close(start[1]);
        if (::read(start[0], &go, 1) != 0) ::_exit(254);
        ::_exit(SaveFile(i == 0 ? "F.USR" : "OTHER", i == 0 ? kLine : kOther).error());
      }
    }
    ::close(start[0]);
    ::close(start[1]);  // both go at once
    for (const pid_t saver : savers) {
      int status = 0;
      ::waitpid(saver, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    const std::string now = ReadFile("F.USR");
    ASSERT_TRUE(now == kLine || now == kOther) << "round " << round << ": " << now;
  }
  EXPECT_EQ(Stat("F.USR").st_nlink, 2u);
}

// Another program holding the file: a save waits for it, but not forever.
TEST_F(SaveGuards, ASaveWaitsBrieflyForTheLock) {
  WriteFile("F.USR", kOld);
  struct Case {
    int held_ms;
    int error;
  };
  // The refused save gives up after about a second; the hold is long enough
  // that a loaded machine still tells that from waiting it out.
  for (const Case& c : {Case{150, 0}, Case{2500, error::kPermissionDenied}}) {
    const int fd = ::open("F.USR", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t saver = ::fork();
    if (saver == 0) {
      ::close(fd);  // the lock is this process's alone
      ::_exit(SaveFile("F.USR", kLine).error());
    }
    ::usleep(static_cast<useconds_t>(c.held_ms) * 1000);
    int status = 0;
    const bool ended_early = ::waitpid(saver, &status, WNOHANG) == saver;
    ::close(fd);
    if (!ended_early) ::waitpid(saver, &status, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(WEXITSTATUS(status), c.error) << c.held_ms;
    if (c.error == 0) {
      EXPECT_FALSE(ended_early) << "did not wait";
      EXPECT_EQ(ReadFile("F.USR"), kLine);
    } else {
      EXPECT_TRUE(ended_early) << "waited for the whole hold";
      EXPECT_GE(took, std::chrono::milliseconds(900));
    }
    WriteFile("F.USR", kOld);
  }
}

// Temporary files of saves that were killed go with the next save in their
// directory; one that a running save holds stays, and so do other names.
TEST_F(SaveGuards, TheNextSaveClearsAbandonedTemporariesOnly) {
  const std::string abandoned = ".heatsink-abcdefghij01.tmp";
  const std::string in_use = ".heatsink-abcdefghij02.tmp";
  const std::string not_ours = ".heatsink-short.tmp";
  for (const std::string& name : {abandoned, in_use, not_ours}) WriteFile(name, "partial");
  ::symlink("F.USR", ".heatsink-abcdefghij03.tmp");
  const int held = ::open(in_use.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (int save = 0; save < 2; ++save) {  // a new file, then a replacement
    ASSERT_TRUE(SaveFile("F.USR", kLine, {.unnamed_temporary = false}).ok());
    EXPECT_EQ(Names(),
              (std::set<std::string>{"F.USR", in_use, not_ours, ".heatsink-abcdefghij03.tmp"}));
  }
  ::close(held);
  ASSERT_TRUE(SaveFile("F.USR", kLine).ok());
  EXPECT_EQ(Names(), (std::set<std::string>{"F.USR", not_ours, ".heatsink-abcdefghij03.tmp"}));
}

}  // namespace
}  // namespace heatsink
