// What the window says when the household's storage cannot be opened at start: the storage's own
// one-line message, where the data lives and what to do.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace quorrel::shell {

struct StartupProblem {
  enum class Kind {
    // Device storage refused: a damaged or foreign file, a database another program holds.
    Storage,
    // The data directory itself: not a directory, not writable, no place for it.
    DataDirectory,
  };
  Kind kind;
  // One line, for standard error and the window alike.
  std::string message;
  // The data directory the window was opened on; empty when none could be found.
  std::filesystem::path dataDirectory;
};

// The problem behind `failure`, which building the client threw while opening `dataDirectory`.
// Storage errors keep their message; a file-system error is put in words a person can act on.
StartupProblem startupProblem(const std::exception_ptr& failure,
                              const std::filesystem::path& dataDirectory);

// The error window's texts.
struct StartupProblemText {
  std::string title;
  std::string headline;
  // StartupProblem::message.
  std::string message;
  // What to do, and where the data lives.
  std::string advice;
};

StartupProblemText describeStartupProblem(const StartupProblem& problem);

} // namespace quorrel::shell
