#include "console/file_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/run_time_error.h"

namespace heatsink {
namespace {

using namespace std::string_literals;

struct FlatName {
  std::string_view path;
  std::string_view name;  // empty: refused with error
  int error;
};

// The web edition's store is the working directory alone: a name is found
// there as a file system would find it, and any other directory is missing.
constexpr FlatName kFlatNames[] = {
    {"CALC.USR", "CALC.USR", 0},
    {"./CALC.USR", "CALC.USR", 0},
    {".//CALC.USR", "CALC.USR", 0},
    {"././CALC.USR", "CALC.USR", 0},
    {"caf\xc3\xa9.USR", "caf\xc3\xa9.USR", 0},
    {"../x.USR", "", error::kPathNotFound},
    {"a/../b.USR", "", error::kPathNotFound},
    {"a/b.USR", "", error::kPathNotFound},
    {"/x.USR", "", error::kPathNotFound},
    {"//x.USR", "", error::kPathNotFound},
    {"./..", "", error::kPathFileAccessError},
    {".", "", error::kPathFileAccessError},
    {"", "", error::kBadFileName},
    {"./", "", error::kBadFileName},
};

TEST(NameInFlatStore, FindsTheNameAsAFileSystemWould) {
  for (const FlatName& c : kFlatNames) {
    const FileResult<std::string> found = NameInFlatStore(c.path);
    EXPECT_EQ(found.error(), c.error) << c.path;
    if (c.error == 0 && found) {
      EXPECT_EQ(found.value(), c.name) << c.path;
    }
  }
}

TEST(NameInFlatStore, RefusesANulAndNamesLongerThanAFileSystemTakes) {
  EXPECT_EQ(NameInFlatStore("A\0B.USR"s).error(), error::kBadFileName);
  EXPECT_TRUE(NameInFlatStore(std::string(251, 'x') + ".USR").ok());
  EXPECT_EQ(NameInFlatStore(std::string(252, 'x') + ".USR").error(), error::kBadFileName);
}

}  // namespace
}  // namespace heatsink
