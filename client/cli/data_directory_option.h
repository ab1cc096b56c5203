// The global `--data-dir DIR` option: where the household's device storage lives.
#pragma once

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

// Adds `--data-dir` (also QUORREL_DATA_DIR) writing into `value`. An empty directory is a usage
// error rather than the default place, so a script's unset variable never reaches the real
// household.
void addDataDirectoryOption(CLI::App& app, std::string& value);

// The directory given, or the default place when none was. Throws std::runtime_error when no
// default place is known.
std::filesystem::path dataDirectoryOrDefault(const std::string& given);

} // namespace quorrel::cli
