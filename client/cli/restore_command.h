// `quorrel restore FILE [--yes]`: replaces this device's household with a backup (an export
// file or a finance document), after the checks and the confirmation the settings page asks for.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

// `dataDirectory` is read when the command runs (after parsing); empty means the default.
void addRestoreCommand(CLI::App& app, const std::string& dataDirectory);

enum class Confirmation {
  Given,   // --yes
  Ask,     // ask on the terminal
  Missing, // no --yes and no terminal to ask on
};

// Restores the backup text (already read) into the household of `dataDirectory`. A refusal
// (too large, not JSON, not a backup) or a declined confirmation writes one line to `errors`,
// changes nothing and returns 1; success writes "Restored {n} accounts and {m} transactions." to
// `output` and returns 0. `answers` gives the person's answer when asked.
int restoreBackupFile(const std::filesystem::path& dataDirectory, std::string_view text,
                      Confirmation confirmation, std::istream& answers, std::ostream& output,
                      std::ostream& errors);

} // namespace quorrel::cli
