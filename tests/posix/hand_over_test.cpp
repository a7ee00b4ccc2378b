/*
 * Checks the replacement of the running process by another program. A start that succeeds does not
 * return, so those runs happen in a forked child; one that fails comes back with the system's
 * error number. Executable text without an interpreter line is handed to the shell, while empty or
 * binary files must be refused.
 */
#include "posix/hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace heatsink {
namespace {

class HandOverTest : public test::InTempDir {
 protected:
  static void WriteProgram(const std::string& name, const std::string& text, mode_t mode = 0755) {
    WriteFile(name, text);
    // The execute permission decides whether the system will start the file, so it is set
    // explicitly.
    ASSERT_EQ(chmod(name.c_str(), mode), 0);
  }
  // Runs StartInPlace in a child process; the child's exit status.
  static int RunInChild(const std::string& path) {
    // Writable arrays, because the argument and environment lists take pointers to non-const
    // characters. Both lists must end in a null pointer.
    char name[] = "heatsink";
    char one[] = "one";
    char two[] = "two words";
    char* argv[] = {name, one, two, nullptr};
    char probe[] = "HEATSINK_PROBE=seen";
    char* envp[] = {probe, nullptr};
    const pid_t child = fork();
    // Reached past the call only when the start failed. Adding 100 keeps that apart from a
    // script's own status such as 7, and _exit skips the exit handlers and buffers copied from the
    // parent.
    if (child == 0) _exit(100 + StartInPlace(path, argv, envp));
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(HandOverTest, ScriptWithoutInterpreterLineRunsInTheShell) {
  // The quoted variables show that "two words" arrives as a single argument and that the given
  // environment is passed on.
  WriteProgram("selector", "echo \"$1|$2|$HEATSINK_PROBE\" > seen\nexit 7\n");
  EXPECT_EQ(RunInChild("./selector"), 7);
  EXPECT_EQ(Read("seen"), "one|two words|seen\n");
}

// The opening of an ELF program for a processor this one is not.
std::string ForeignElf() {
#if defined(__x86_64__) || defined(__i386__)
  constexpr char kMachine = static_cast<char>(183);  // AArch64
#else
  constexpr char kMachine = 62;  // x86-64
#endif
  // The literal is split after \x7f because the E would otherwise be read as another hexadecimal
  // digit.
  std::string elf(
      "\x7f"
      "ELF\x02\x01\x01",
      7);
  elf.resize(64, '\0');
  elf[16] = 2;  // an executable
  // Low byte of the header's machine field, which makes the system refuse the program on this
  // processor.
  elf[18] = kMachine;
  return elf;
}

// Files the system refuses to run that are no scripts either: the shell
// must not read them, whatever their bytes spell.
TEST_F(HandOverTest, FileThatIsNoScriptIsNotRunByTheShell) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each text except the empty one holds a command that would create "ran" if a shell read it. The
  // damaged one needs its length of 18 spelled out, as it contains a zero byte.
  const Case cases[] = {
      {"empty", ""},
      {"for another processor", ForeignElf() + "\necho ran > ran\n"},
      {"damaged", std::string("echo ran > ran\n\0\x01\x02", 18)},
      {"cut short after its magic",
       "\x7f"
       "ELF\necho ran > ran\n"},
  };
  for (const Case& c : cases) {
    WriteProgram("selector", c.bytes);
    EXPECT_EQ(RunInChild("./selector"), 100 + ENOEXEC) << c.what;
    EXPECT_FALSE(std::filesystem::exists("ran")) << c.what;
  }
}

TEST_F(HandOverTest, ProgramThatCannotStartComesBackWithTheReason) {
  struct Case {
    const char* text;
    mode_t mode;
    int error;
  };
  // A missing interpreter gives ENOENT although the script itself exists.
  const std::vector<Case> cases = {
      {"#!/nonexistent/interpreter\n", 0755, ENOENT},
      {"echo never\n", 0644, EACCES},
  };
  for (const Case& c : cases) {
    WriteProgram("selector", c.text, c.mode);
    char name[] = "heatsink";
    char* argv[] = {name, nullptr};
    // Called without a fork, since a failed start returns; a successful one would replace the test
    // program itself.
    EXPECT_EQ(StartInPlace("./selector", argv, environ), c.error) << c.text;
  }
  char name[] = "heatsink";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(StartInPlace("./missing", argv, environ), ENOENT);
}

}  // namespace
}  // namespace heatsink
