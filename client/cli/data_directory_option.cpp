// The global `--data-dir` option and its default.
#include "client/cli/data_directory_option.h"

#include "client/core/storage/data_directory.h"

#include <CLI/CLI.hpp>

namespace quorrel::cli {

// Binds the data directory option to the caller's string, with an environment variable as its
// fallback, and resolves that string to a path. An empty argument is refused while parsing, which
// leaves the empty string free to mean that none was given.
void addDataDirectoryOption(CLI::App& app, std::string& value) {
  app.add_option("--data-dir", value, "Where device storage lives (default $XDG_DATA_HOME/quorrel)")
      ->envname("QUORREL_DATA_DIR")
      ->check(CLI::Validator(
          [](const std::string& given) {
            return given.empty() ? std::string("the data directory must not be empty; leave "
                                               "out --data-dir for the default place")
                                 : std::string();
          },
          "DIR", "non-empty"));
}

// Call it only after parsing, when the bound string has its final value.
std::filesystem::path dataDirectoryOrDefault(const std::string& given) {
  return given.empty() ? storage::defaultDataDirectory() : std::filesystem::path(given);
}

} // namespace quorrel::cli
