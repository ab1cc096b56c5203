// How `quorrel` starts: the window's arguments, the commands still reaching the command line, the
// context thread, and the failure exits with status 101.
#include "shell/launch_options.h"
#include "shell/startup_thread.h"
#include "tests/support/run_quorrel.h"

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <pthread.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using quorrel::shell::Automation;
using quorrel::shell::windowLaunch;
using quorrel::testing::runQuorrel;

// Sets or removes environment variables for one test and puts them back afterwards.
class ScopedEnvironment {
public:
  // Notes the value as it stands before each change, so setting one name twice leaves two entries.
  // A null value removes the variable, which is not the same as setting it to empty text.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Undoes the changes newest first, so the oldest value of a name is written last. If a variable
  // held X, was removed and then set to Y, the entries are X and unset; going backwards unsets it
  // and then restores X, while going forwards would leave it unset.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

private:
  // In the order of the calls; no value means the variable was not set at all.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Puts the program name first, as `main` would receive it, so the tests list only what follows. An
// empty result means the arguments do not open a window.
std::optional<quorrel::shell::WindowLaunch> launch(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quorrel");
  return windowLaunch(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchOptions, TheWindowOpensWithoutACommand) {
  ScopedEnvironment environment;
  // A value from the surrounding shell would otherwise be taken as the data directory.
  environment.set("QUORREL_DATA_DIR", nullptr);
  ASSERT_TRUE(launch({}));
  EXPECT_EQ(launch({})->dataDirectory, std::nullopt);
  EXPECT_EQ(launch({})->automation, Automation::Refused);
  EXPECT_EQ(launch({"--data-dir", "/tmp/q"})->dataDirectory, "/tmp/q");
  EXPECT_EQ(launch({"--automation", "--data-dir=/tmp/q"})->automation, Automation::Allowed);
  EXPECT_EQ(launch({"--automation", "--data-dir=/tmp/q"})->dataDirectory, "/tmp/q");
  environment.set("QUORREL_DATA_DIR", "/tmp/from-environment");
  EXPECT_EQ(launch({})->dataDirectory, "/tmp/from-environment");
  // The option wins over the variable, which is still set here.
  EXPECT_EQ(launch({"--data-dir", "/tmp/q"})->dataDirectory, "/tmp/q");
}

TEST(LaunchOptions, TheInspectorOnlyWithQuorrelDeveloperSetToOne) {
  using quorrel::shell::DeveloperTools;
  // Only the exact text "1" counts: "10" would catch a comparison of the first character alone,
  // and "yes" a test for any non-empty value.
  const std::vector<std::pair<const char*, DeveloperTools>> cases = {
      {nullptr, DeveloperTools::Hidden}, {"", DeveloperTools::Hidden},
      {"0", DeveloperTools::Hidden},     {"yes", DeveloperTools::Hidden},
      {"10", DeveloperTools::Hidden},    {"1", DeveloperTools::Shown},
  };
  for (const auto& [value, tools] : cases) {
    // Made anew in each round, so the variable is put back before the next value is tried.
    ScopedEnvironment environment;
    environment.set("QUORREL_DEVELOPER", value);
    EXPECT_EQ(launch({})->developerTools, tools) << (value ? value : "(unset)");
  }
}

TEST(LaunchOptions, CommandsHelpAndMistakesGoToTheCommandLine) {
  // A valid `--data-dir` does not make a window launch when a command follows it. The option with
  // no value, or with an empty one, counts as a mistake.
  for (const std::vector<const char*>& arguments : std::vector<std::vector<const char*>>{
           {"doc", "migrate"},
           {"--data-dir", "/tmp/q", "doc", "migrate"},
           {"--help"},
           {"--version"},
           {"--data-dir"},
           {"--data-dir="},
           {"--bogus"},
       })
    EXPECT_FALSE(launch(arguments)) << arguments.front();
}

TEST(Startup, CommandsStillRunHeadlessWithADataDirectory) {
  const auto outcome = runQuorrel("--data-dir " + ::testing::TempDir() + " doc migrate", "{}");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out.front(), '{');
}

TEST(Startup, WithoutADisplayTheWindowFailsWithStatus101) {
  ScopedEnvironment environment;
  // The executable is started as a child of this process and inherits its environment, so the
  // change reaches it.
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  const auto outcome = runQuorrel("--data-dir " + ::testing::TempDir() + "no-display", "");
  EXPECT_EQ(outcome.status, 101);
  // Compares the whole of standard error, so one extra warning line would fail the test.
  EXPECT_EQ(outcome.err, "error while running the Quorrel application: cannot open a display "
                         "(DISPLAY and WAYLAND_DISPLAY name none that answers)\n");
}

// Both the folder and the display are unusable here. That only the folder's message appears shows
// the household is tried before a display is needed.
TEST(Startup, AHouseholdThatCannotBeOpenedIsOneLineAndStatus101WithoutADisplay) {
  ScopedEnvironment environment;
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  const std::string file = ::testing::TempDir() + "quorrel-data-is-a-file";
  std::ofstream(file) << "not a directory";
  const auto outcome = runQuorrel("--data-dir " + file, "");
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.err, "error while running the Quorrel application: The data folder " + file +
                             " cannot be used: Not a directory.\n");
  std::remove(file.c_str());
}

TEST(Startup, AContextThatCannotBeBuiltFailsWithOneLineAndStatus101) {
  ScopedEnvironment environment;
  environment.set("QUORREL_SERVICE_ORIGIN", "ftp://service.example");
  const auto outcome = runQuorrel("--data-dir " + ::testing::TempDir() + "bad-origin", "");
  EXPECT_EQ(outcome.status, 101);
  // Only the start of the line is fixed, as the reason after it may be worded differently; the
  // count of line ends below keeps it to one line.
  EXPECT_TRUE(outcome.err.starts_with("quorrel: the application's configuration cannot be built: "))
      << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

TEST(StartupThread, RunsTheWorkOnAThreadWithTheStackAskedFor) {
  constexpr std::size_t eightMebibytes = 8 * 1024 * 1024;
  std::size_t stack = 0;
  bool otherThread = false;
  const pthread_t caller = pthread_self();
  // `Joined` means the work has ended before the call returns, so the plain variables it writes
  // can be read afterwards without a lock.
  const auto started = quorrel::shell::runOnOwnThread("quorrel-context", eightMebibytes, [&] {
    pthread_attr_t attributes;
    // Reads the attributes of the running thread, a GNU extension; a freshly initialised attribute
    // object would only give the defaults.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    otherThread = !pthread_equal(caller, pthread_self());
  });
  EXPECT_EQ(started, quorrel::shell::ThreadStart::Joined);
  EXPECT_TRUE(otherThread);
  // At least, not exactly: the system may round the size up.
  EXPECT_GE(stack, eightMebibytes);
}

TEST(StartupThread, ReportsAThreadTheSystemRefusesWithoutRunningTheWork) {
  bool ran = false;
  // Half of the largest size is about 2^63 bytes on a 64-bit system, more than any address space,
  // so the thread cannot be created.
  const auto started = quorrel::shell::runOnOwnThread(
      "too-large", std::numeric_limits<std::size_t>::max() / 2, [&] { ran = true; });
  EXPECT_EQ(started, quorrel::shell::ThreadStart::NotStarted);
  // The work must not be run on the caller's thread instead.
  EXPECT_FALSE(ran);
}

} // namespace
