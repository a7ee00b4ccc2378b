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
    ASSERT_EQ(chmod(name.c_str(), mode), 0);
  }
  // Runs StartInPlace in a child process; the child's exit status.
  static int RunInChild(const std::string& path) {
    char name[] = "heatsink";
    char one[] = "one";
    char two[] = "two words";
    char* argv[] = {name, one, two, nullptr};
    char probe[] = "HEATSINK_PROBE=seen";
    char* envp[] = {probe, nullptr};
    const pid_t child = fork();
    if (child == 0) _exit(100 + StartInPlace(path, argv, envp));
    int status = 0;
    waitpid(child, &status, 0);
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
  WriteProgram("selector", "echo \"$1|$2|$HEATSINK_PROBE\" > seen\nexit 7\n");
  EXPECT_EQ(RunInChild("./selector"), 7);
  EXPECT_EQ(Read("seen"), "one|two words|seen\n");
}

TEST_F(HandOverTest, ProgramThatCannotStartComesBackWithTheReason) {
  struct Case {
    const char* text;
    mode_t mode;
    int error;
  };
  const std::vector<Case> cases = {
      {"#!/nonexistent/interpreter\n", 0755, ENOENT},
      {"echo never\n", 0644, EACCES},
  };
  for (const Case& c : cases) {
    WriteProgram("selector", c.text, c.mode);
    char name[] = "heatsink";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(StartInPlace("./selector", argv, environ), c.error) << c.text;
  }
  char name[] = "heatsink";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(StartInPlace("./missing", argv, environ), ENOENT);
}

}  // namespace
}  // namespace heatsink
