// `quorrel import preview FILE [--account ID]` prints what the review of a statement file would
// show, as JSON; `quorrel import commit FILE --account ID` imports its included rows as the
// confirm step would and prints the operation's result.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace quorrel::cli {

struct ImportArguments {
  std::string file;
  std::string account;
  std::size_t statement = 0; // from 1; 0 when not given
  bool commit = false;
};

// Nothing is stored by a preview, nor by a commit that is refused. A file that cannot be read,
// holds no transactions or is over a limit, an unknown account, or an OFX file of several
// statements without `--statement` prints one line on `errors` and gives 1.
int runImport(const std::filesystem::path& dataDirectory, const ImportArguments& arguments,
              std::ostream& output, std::ostream& errors);

void addImportCommand(CLI::App& app, const std::string& dataDirectory);

} // namespace quorrel::cli
