// `quorrel op RESOURCE JSON`: one operation through the dispatcher on this device's household.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace quorrel::cli {

// `dataDirectory` is read when the command runs (after parsing); empty means the default.
void addOpCommand(CLI::App& app, const std::string& dataDirectory);

// Runs the operation on the household in `dataDirectory`: the compact JSON result and a line
// break on `output` and status 0, or the failure's message on `errors` and status 1.
int runOperation(const std::filesystem::path& dataDirectory, std::string_view resource,
                 std::string_view payloadText, std::ostream& output, std::ostream& errors);

} // namespace quorrel::cli
