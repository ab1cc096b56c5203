// Where device storage lives by default, and how its directory is made.
#include "client/core/storage/data_directory.h"
#include "storage_fixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quorrel::storage {
namespace {

class ScopedVariable {
public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirectory, FollowsXdgDataHomeWhenItIsAnAbsolutePath) {
  ScopedVariable home("HOME", "/home/sam");
  const struct {
    const char* dataHome;
    const char* expected;
  } cases[] = {
      {"/data/sam", "/data/sam/quorrel"},
      {nullptr, "/home/sam/.local/share/quorrel"},
      {"", "/home/sam/.local/share/quorrel"},
      {"relative/path", "/home/sam/.local/share/quorrel"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.dataHome ? test.dataHome : "(unset)");
    ScopedVariable dataHome("XDG_DATA_HOME", test.dataHome);
    EXPECT_EQ(defaultDataDirectory(), test.expected);
  }
}

TEST(DataDirectory, ANewDirectoryIsPrivateToTheUser) {
  testing::TemporaryDirectory root;
  const std::filesystem::path directory = root.path() / "share" / "quorrel";
  prepareDataDirectory(directory / "");
  struct stat status {};
  ASSERT_EQ(stat(directory.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  prepareDataDirectory(directory); // already there: nothing to do
  std::filesystem::create_directories(root.path() / "file-parent");
  const std::filesystem::path file = root.path() / "file-parent" / "taken";
  std::ofstream(file) << "x";
  EXPECT_THROW(prepareDataDirectory(file), std::filesystem::filesystem_error);
}

} // namespace
} // namespace quorrel::storage
