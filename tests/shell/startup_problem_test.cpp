// The error window's words when the household cannot be opened: the storage's own line, or the
// data folder's problem in words a person can act on, and what to do.
#include "client/core/storage/storage_error.h"
#include "shell/startup_problem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <system_error>

namespace {

using namespace quorrel::shell;

// Checks the two steps from a failure to the words on screen. `startupProblem` takes the caught
// exception and the data directory and gives a kind, a one-line message and that directory;
// `describeStartupProblem` turns those into title, headline, message and advice. The exceptions
// are built in memory, so no storage or folder is touched. The first step runs over a table of
// these cases, the second over one problem of each kind.
struct ProblemCase {
  const char* name;
  // Keeps the exception's own type, which decides the kind: a storage error gives Storage, while a
  // filesystem error or the plain runtime error gives DataDirectory.
  std::exception_ptr failure;
  // Named in the message when a filesystem error carries no path, as in the `/srv/quorrel` case.
  std::filesystem::path dataDirectory;
  StartupProblem::Kind kind;
  std::string message;
};

TEST(StartupProblem, KeepsTheStorageLineAndWordsTheFolderProblem) {
  // Each line-break character becomes one space: "first\nsecond" gets one, "second\r\nthird" gets
  // two. In the folder cases the reason after the colon is the error code's text, such as "Not a
  // directory", and the text given to the exception is dropped.
  const std::vector<ProblemCase> cases = {
      {"storage's own message, as it is",
       std::make_exception_ptr(quorrel::storage::StorageError(
           "Device storage holds a damaged working document (member rows).", 0)),
       "/home/sam/.local/share/quorrel", StartupProblem::Kind::Storage,
       "Device storage holds a damaged working document (member rows)."},
      {"a message of several lines becomes one",
       std::make_exception_ptr(quorrel::storage::StorageError("first\nsecond\r\nthird", 11)),
       "/data", StartupProblem::Kind::Storage, "first second  third"},
      {"a data folder that is a file",
       std::make_exception_ptr(std::filesystem::filesystem_error(
           "The data directory is not a directory", "/tmp/quorrel-data",
           std::make_error_code(std::errc::not_a_directory))),
       "/tmp/quorrel-data", StartupProblem::Kind::DataDirectory,
       "The data folder /tmp/quorrel-data cannot be used: Not a directory."},
      {"a folder error naming no path names the data folder",
       std::make_exception_ptr(std::filesystem::filesystem_error(
           "Cannot create", std::make_error_code(std::errc::permission_denied))),
       "/srv/quorrel", StartupProblem::Kind::DataDirectory,
       "The data folder /srv/quorrel cannot be used: Permission denied."},
      {"no home directory for the default place",
       std::make_exception_ptr(std::runtime_error("No home directory is known for this user.")), "",
       StartupProblem::Kind::DataDirectory, "No home directory is known for this user."},
  };
  for (const ProblemCase& test : cases) {
    const StartupProblem problem = startupProblem(test.failure, test.dataDirectory);
    EXPECT_EQ(problem.kind, test.kind) << test.name;
    EXPECT_EQ(problem.message, test.message) << test.name;
    // The directory comes back unchanged, even when it is empty because no home directory is
    // known.
    EXPECT_EQ(problem.dataDirectory, test.dataDirectory) << test.name;
  }
}

TEST(StartupProblem, TheWindowSaysWhatHappenedWhereTheDataIsAndWhatToDo) {
  const StartupProblemText storage = describeStartupProblem(
      {StartupProblem::Kind::Storage, "Device storage could not be opened.", "/data/quorrel"});
  EXPECT_EQ(storage.title, "Quorrel");
  EXPECT_EQ(storage.headline, "Quorrel cannot open your household.");
  EXPECT_EQ(storage.message, "Device storage could not be opened.");
  // The storage message does not say where the data is, so the advice names the directory.
  EXPECT_EQ(storage.advice, "Your data is in /data/quorrel. If this keeps happening, restore your "
                            "household from an export into a new data folder "
                            "(quorrel --data-dir FOLDER).");

  const StartupProblemText folder =
      describeStartupProblem({StartupProblem::Kind::DataDirectory,
                              "The data folder /x cannot be used: Not a directory.", "/x"});
  EXPECT_EQ(folder.title, "Quorrel");
  EXPECT_EQ(folder.headline, "Quorrel cannot use its data folder.");
  EXPECT_EQ(folder.message, "The data folder /x cannot be used: Not a directory.");
  // The folder's path is already in the message, so this advice leaves it out.
  EXPECT_EQ(folder.advice, "Make it a folder you can write to, or choose another one with "
                           "quorrel --data-dir FOLDER.");
}

} // namespace
