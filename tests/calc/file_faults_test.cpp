// Saves onto file systems that refuse them (read-only, full) and loads of
// damaged files, through the result menu as a user meets them. The file
// systems are small tmpfs mounts; where this machine allows no mounting the
// cases are skipped and say why.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "calc/calc_screens.h"
#include "support/temp_dir.h"
#include "support/test_support.h"

namespace heatsink {
namespace {

const std::string kOld = "2,0,40,5,0,.3,-2.3,30,0\r\n";

class FileFaults : public test::InTempDir {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
    test::InTempDir::TearDown();
  }

  // A tmpfs of `size` at ./fs; false (and a reason) when mounting is not allowed.
  bool MountSmallFileSystem(const char* size, std::string* why) {
    std::filesystem::create_directory("fs");
    mount_point_ = (dir_ / "fs").string();
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      *why = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    return true;
  }

  std::string SaveFromResultMenu(test::Harness& h, const std::string& name) {
    h.session.calc.Method = 1;
    h.session.calc.Tj = 125;
    std::string keys = "s" + name;
    keys.append("\r");
    h.Run(Go(ScreenId::ResultMenu, Method::A), keys);
    return h.Row(24);
  }

  std::string mount_point_;
  bool mounted_ = false;
};

TEST_F(FileFaults, ReadOnlyFileSystemRefusesEvenRootAndKeepsTheOldFile) {
  std::string why;
  if (!MountSmallFileSystem("64k", &why)) GTEST_SKIP() << why;
  WriteFile("fs/OLD.USR", kOld);
  ASSERT_EQ(::mount(nullptr, mount_point_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  test::Harness h;
  EXPECT_EQ(SaveFromResultMenu(h, "fs/OLD"), "FILE NOT SAVED: Permission denied");
  EXPECT_EQ(ReadFile("fs/OLD.USR"), kOld);
  EXPECT_EQ(Names("fs"), std::set<std::string>{"OLD.USR"});
}

TEST_F(FileFaults, FullFileSystemIsDiskFullAndKeepsTheOldFile) {
  std::string why;
  if (!MountSmallFileSystem("16k", &why)) GTEST_SKIP() << why;
  WriteFile("fs/OLD.USR", kOld);
  {
    // Fill every block that is left.
    std::ofstream filler("fs/filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  test::Harness h;
  EXPECT_EQ(SaveFromResultMenu(h, "fs/OLD"), "FILE NOT SAVED: Disk full");
  EXPECT_EQ(ReadFile("fs/OLD.USR"), kOld);
  EXPECT_EQ(Names("fs"), (std::set<std::string>{"OLD.USR", "filler"}));
  std::filesystem::remove("fs/filler");
  h.Run(Go(ScreenId::ResultMenu, Method::A), "sfs/OLD\r");
  EXPECT_EQ(h.Row(24), "");
  EXPECT_EQ(ReadFile("fs/OLD.USR"), "1,125,0,0,0,0,0,0,0\r\n");
}

TEST_F(FileFaults, ANameThatIsADirectoryKeepsTheDirectory) {
  std::filesystem::create_directory("SAVED.USR");
  WriteFile("SAVED.USR/inside", "x");
  test::Harness h;
  EXPECT_EQ(SaveFromResultMenu(h, "SAVED"), "FILE NOT SAVED: Path/File access error");
  EXPECT_EQ(ReadFile("SAVED.USR/inside"), "x");
  EXPECT_EQ(Names(), std::set<std::string>{"SAVED.USR"});
}

TEST_F(FileFaults, DamagedFilesChangeNoValueAndSayWhy) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919) % 256);
  const Case cases[] = {
      {"EMPTY", ""},
      {"TRUNC", "1,125,25,3"},
      {"JUNK", junk},
      {"HUGE", std::string(1 << 20, '1')},
      {"NULS", std::string("1,125,\0\0,30,1.5,.5,1.33,0,0\r\n", 29)},
      {"COMMAS", std::string(100000, ',')},
  };
  for (const Case& c : cases) {
    WriteFile(std::string(c.name) + ".USR", c.bytes);
    for (const char* keys : {"l", "y"}) {  // from the result menu and the load-first prompt
      test::Harness h;
      CalcState& calc = h.session.calc;
      calc = CalcState{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0.5f, 0};
      const CalcState before = calc;
      std::string script = keys;
      script.append(c.name).append("\r");
      const Next first = keys[0] == 'l' ? Go(ScreenId::ResultMenu, Method::A)
                                        : Go(ScreenId::LoadFirstPrompt, Method::A);
      h.Type(script);
      // The record as the load leaves it, and the screen it goes on to.
      std::optional<CalcState> after_load;
      std::optional<Next> where;
      try {
        RunProgram(h.session, first, [&](const Next& next) {
          if (next == first || after_load) return;
          after_load = calc;
          where = next;
        });
      } catch (const TerminalEnded&) {
      }
      if (!after_load) {  // the result menu draws itself again in place
        after_load = calc;
        where = first;
      }
      // From the result menu back to it; from the load-first prompt the method menu.
      EXPECT_EQ(where->id, keys[0] == 'l' ? ScreenId::ResultMenu : ScreenId::MethodMenu) << c.name;
      for (auto field : {&CalcState::Tj, &CalcState::Ta, &CalcState::Tc, &CalcState::Ts,
                         &CalcState::Pd, &CalcState::Rjc, &CalcState::Rcs, &CalcState::Rsa,
                         &CalcState::Rca, &CalcState::Method, &CalcState::InterfaceRcs})
        EXPECT_EQ(after_load.value().*field, before.*field) << c.name << keys;
      EXPECT_EQ(h.Row(24).rfind("FILE NOT LOADED: ", 0), 0u) << c.name << keys << h.Row(24);
    }
  }
}

}  // namespace
}  // namespace heatsink
