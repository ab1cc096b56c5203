// `quorrel export json` and `quorrel export csv`: the household's export files, as the settings
// page saves them, written to standard output.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace quorrel::cli {

enum class ExportFormat { Json, Csv };

// `dataDirectory` is read when the command runs (after parsing); empty means the default.
void addExportCommands(CLI::App& app, const std::string& dataDirectory);

// Writes the export of the household in `dataDirectory` to standard output: status 0; a data
// directory that cannot be opened, or an output that cannot be written, writes one line to
// `errors`: status 1. Nothing in the household changes.
int writeExport(const std::filesystem::path& dataDirectory, ExportFormat format,
                std::ostream& errors);

} // namespace quorrel::cli
